#include <cerrno>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "collection/posix/errno_text.hpp"
#include "collection/posix/rename_link.hpp"

namespace qvr {

namespace {

constexpr unsigned rename_noreplace_flag = 1; // RENAME_NOREPLACE, <linux/fs.h>

// renameat2 through syscall(): older C libraries lack the wrapper. Returns
// -1 with ENOSYS where the system has no such call at all.
int rename_exclusive(const char* from, const char* to)
{
#ifdef SYS_renameat2
    return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, rename_noreplace_flag));
#else
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

RenameResult rename_by_link(const std::string& from, const std::string& to)
{
    if (link(from.c_str(), to.c_str()) != 0)
        return {errno_text(errno)};
    if (unlink(from.c_str()) != 0) {
        const int saved = errno;
        unlink(to.c_str());
        return {errno_text(saved)};
    }
    return {};
}

RenameResult rename_no_replace(const std::string& from, const std::string& to)
{
    if (rename_exclusive(from.c_str(), to.c_str()) == 0)
        return {};
    // EINVAL: this file system does not take the flag; ENOSYS: no renameat2.
    if (errno == EINVAL || errno == ENOSYS)
        return rename_by_link(from, to);
    return {errno_text(errno)};
}

} // namespace qvr
