#include <cerrno>
#include <string_view>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "collection/posix/rename_link.hpp"
#include "system/error_words.hpp"
#include "system/posix/long_path.hpp"

namespace qvr {

namespace {

constexpr unsigned rename_noreplace_flag = 1; // RENAME_NOREPLACE, <linux/fs.h>

// renameat2 through syscall(): older C libraries lack the wrapper. Returns
// -1 with ENOSYS where the system has no such call at all.
int rename_exclusive(int folder, const char* from, const char* to)
{
#ifdef SYS_renameat2
    return static_cast<int>(syscall(SYS_renameat2, folder, from, folder, to, rename_noreplace_flag));
#else
    (void)folder;
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#endif
}

RenameResult link_then_unlink(int folder, const char* from, const char* to)
{
    if (linkat(folder, from, folder, to, 0) != 0)
        return {system::error_words(errno)};
    if (unlinkat(folder, from, 0) != 0) {
        const int saved = errno;
        unlinkat(folder, to, 0);
        return {system::error_words(saved)};
    }
    return {};
}

RenameResult exclusive_or_by_link(int folder, const char* from, const char* to)
{
    if (rename_exclusive(folder, from, to) == 0)
        return {};
    // EINVAL: this file system does not take the flag; ENOSYS: no renameat2.
    if (errno == EINVAL || errno == ENOSYS)
        return link_then_unlink(folder, from, to);
    return {system::error_words(errno)};
}

std::string_view folder_part(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

// Runs how(folder, from, to) on the whole paths, and where they are too
// long for the system (a tree 1,000 levels deep) and share one folder, on
// their names inside that folder, opened in steps.
template <class How> RenameResult with_names_the_system_takes(const std::string& from, const std::string& to, How how)
{
    RenameResult result = how(AT_FDCWD, from.c_str(), to.c_str());
    const std::string_view folder = folder_part(from);
    if (result.error != system::error_words(ENAMETOOLONG) || folder.empty() || folder_part(to) != folder)
        return result;
    const int fd = system::open_long_path(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {system::error_words(errno)};
    result = how(fd, from.c_str() + folder.size(), to.c_str() + folder.size());
    close(fd);
    return result;
}

} // namespace

RenameResult rename_by_link(const std::string& from, const std::string& to)
{
    return with_names_the_system_takes(from, to, link_then_unlink);
}

RenameResult rename_no_replace(const std::string& from, const std::string& to)
{
    return with_names_the_system_takes(from, to, exclusive_or_by_link);
}

} // namespace qvr
