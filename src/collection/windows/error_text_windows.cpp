#include "collection/windows/error_text_windows.hpp"

#include <cerrno>

#include "images/windows/system_error.hpp"

namespace qvr {

std::string win32_error_text(unsigned long win32_error)
{
    // The C library's texts differ from POSIX's here and there: a report
    // reads the same on every platform.
    switch (images::errno_for(win32_error)) {
    case ENOENT: return "no such file or directory";
    case ENOTDIR: return "not a directory";
    case EACCES: return "permission denied";
    case EEXIST: return "file exists";
    case ENAMETOOLONG: return "file name too long";
    case ELOOP: return "too many levels of symbolic links";
    case EIO: return "input/output error";
    case ENOSPC: return "no space left on device";
    case EXDEV: return "invalid cross-device link";
    case EBADF: return "bad file descriptor";
    case EROFS: return "read-only file system";
    case ENOMEM: return "cannot allocate memory";
    default: return images::system_message(win32_error);
    }
}

} // namespace qvr
