#include <cerrno>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "collection/walk_platform.hpp"
#include "system/error_words.hpp"
#include "system/posix/long_path.hpp"

namespace qvr::walk_platform {

namespace {

EntryKind kind_of(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::file;
    if (S_ISDIR(mode))
        return EntryKind::folder;
    return EntryKind::other;
}

// Symbolic links and types the file system leaves unknown both come out as other; read_entries
// looks again at the unknown ones.
EntryKind kind_of_dirent(unsigned char type)
{
    switch (type) {
    case DT_REG: return EntryKind::file;
    case DT_DIR: return EntryKind::folder;
    default: return EntryKind::other;
    }
}

FileId id_of(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

FileTimes times_of(const struct stat& st)
{
    const auto ns = [](const timespec& time) {
        return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    };
    return {.modified = ns(st.st_mtim), .changed = ns(st.st_ctim), .known = S_ISREG(st.st_mode)};
}

std::uint64_t size_of(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

int open_folder(const std::string& path, bool follow_link)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow_link ? 0 : O_NOFOLLOW);
    return system::open_long_path(path, flags);
}

// O_NOFOLLOW meeting a link gives ELOOP, but Linux gives ENOTDIR when
// O_DIRECTORY is asked too: the link itself tells. A path too long for
// lstat is named as the error says.
bool replaced_by_link(const std::string& path, int open_error)
{
    if (open_error == ELOOP)
        return true;
    struct stat st {};
    return open_error == ENOTDIR && lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void read_entries(DIR* dir, FolderListing& listing)
{
    for (;;) {
        errno = 0;
        // readdir_r is deprecated: readdir is safe on a stream no other thread uses.
        // cppcheck-suppress readdirCalled
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            if (errno != 0)
                listing.error = system::error_words(errno);
            return;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        EntryKind kind = kind_of_dirent(entry->d_type);
        FileId id{listing.id.device, static_cast<std::uint64_t>(entry->d_ino)};
        std::uint64_t size = 0;
        FileTimes times;
        // Some file systems leave the type to a stat; a file's size is only
        // in one, and a link stays a link.
        if (entry->d_type == DT_UNKNOWN || kind == EntryKind::file) {
            struct stat st {};
            if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // gone since the folder was read
            kind = kind_of(st.st_mode);
            id = id_of(st);
            size = size_of(st);
            times = times_of(st);
        }
        listing.entries.push_back({std::string(name), kind, id, size, times});
    }
}

} // namespace

PathInfo inspect_path(const std::string& path)
{
    PathInfo info;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        info.error = system::error_words(errno);
        return info;
    }
    info.kind = kind_of(st.st_mode);
    info.id = id_of(st);
    info.size = size_of(st);
    info.times = times_of(st);
    return info;
}

FolderListing list_folder(const std::string& path, bool follow_link)
{
    FolderListing listing;
    const int fd = open_folder(path, follow_link);
    if (fd < 0) {
        const int error = errno;
        if (!follow_link && replaced_by_link(path, error)) // since its parent was listed
            listing.error = "not a folder any more";
        else if (error == ENOTDIR) // a file in the folder's place, in the Windows walk's words
            listing.error = "not a directory";
        else
            listing.error = system::error_words(error);
        return listing;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        listing.error = system::error_words(errno);
        close(fd);
        return listing;
    }
    listing.id = id_of(st);
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        listing.error = system::error_words(errno);
        close(fd);
        return listing;
    }
    read_entries(dir, listing);
    closedir(dir);
    return listing;
}

} // namespace qvr::walk_platform
