/*
 * Answers the cache's questions about files and folders with POSIX calls: a file's stamp, where
 * the cache folder goes, how a path is made absolute, and the current time. Calls that change the
 * disk report failure as text, and an empty string means success. The working folder is read by
 * one function and passed to another, so many paths can be made absolute from one lookup.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "cache/cache_platform.hpp"
#include "cache/file_stamp.hpp"
#include "system/error_words.hpp"

namespace qvr::cache {

namespace {

std::int64_t nanoseconds(const timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::string parent_of(const std::string& folder)
{
    // "/home/u/.cache/qvrinfo" gives "/home/u/.cache"; "/qvrinfo" gives an empty string, as the
    // root need not be made.
    const auto slash = folder.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string{} : folder.substr(0, slash);
}

} // namespace

std::optional<FileStamp> stamp_of(const std::string& path)
{
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is stamped as its target.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileStamp{.device = static_cast<std::uint64_t>(info.st_dev),
                     .inode = static_cast<std::uint64_t>(info.st_ino),
                     .size = static_cast<std::uint64_t>(info.st_size),
                     .modified = nanoseconds(info.st_mtim),
                     .changed = nanoseconds(info.st_ctim)};
}

std::optional<std::string> default_cache_folder()
{
    // The base directory rule: a relative XDG_CACHE_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_CACHE_HOME"); // NOLINT(concurrency-mt-unsafe): read before any thread starts
    // Testing the first character also passes over a variable that is set but empty.
    if (xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/qvrinfo";
    const char* home = std::getenv("HOME"); // NOLINT(concurrency-mt-unsafe): as above
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.cache/qvrinfo";
    return std::nullopt;
}

std::string working_folder()
{
    std::string folder(256, '\0');
    while (::getcwd(folder.data(), folder.size()) == nullptr) {
        // ERANGE alone means the buffer was too small. It doubles from 256 bytes, and the last
        // size tried is 2 MiB.
        if (errno != ERANGE || folder.size() > (std::size_t{1} << 20))
            return {}; // none to name: paths are kept as given
        folder.resize(folder.size() * 2);
    }
    // getcwd ends the name with a null; the unused rest of the buffer is cut off there.
    folder.resize(folder.find('\0'));
    return folder;
}

std::string absolute_path(std::string_view path, const std::string& working)
{
    if ((!path.empty() && path[0] == '/') || working.empty())
        return std::string(path);
    std::string absolute;
    absolute.reserve(working.size() + 1 + path.size());
    absolute += working;
    // The root already ends in a slash: "a" under "/" becomes "/a", not "//a".
    if (working != "/")
        absolute += '/';
    absolute += path;
    return absolute;
}

std::string path_in(const std::string& folder, const std::string& name) { return folder + "/" + name; }

std::string make_cache_folder(const std::string& folder)
{
    for (const std::string& step : {parent_of(folder), folder}) {
        // Only the last two levels are made, parent first, with access for the owner alone.
        if (step.empty() || ::mkdir(step.c_str(), 0700) == 0 || errno == EEXIST)
            continue;
        return system::error_words(errno);
    }
    // EEXIST is also what mkdir gives for a plain file of that name, so the folder itself is
    // checked.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return system::error_words(errno);
    if (!S_ISDIR(info.st_mode))
        return system::error_words(ENOTDIR);
    return {};
}

bool exists(const std::string& path)
{
    struct stat info {};
    // lstat looks at the name itself, so a symbolic link whose target is gone still counts as
    // existing.
    return ::lstat(path.c_str(), &info) == 0;
}

std::string rename_aside(const std::string& from, const std::string& to)
{
    // A hard link fails on a name that is taken, where rename would replace it.
    if (::link(from.c_str(), to.c_str()) != 0)
        return system::error_words(errno);
    if (::unlink(from.c_str()) != 0)
        return system::error_words(errno);
    return {};
}

void remove_file(const std::string& path) { ::unlink(path.c_str()); }

std::int64_t wall_clock_ns()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

} // namespace qvr::cache
