#include "system/error_words.hpp"

#include <cerrno>
#include <system_error>

namespace qvr::system {

std::string error_words(int errno_value)
{
    // The C libraries' texts differ here and there; these are the words a
    // message uses on every platform. ENOTDIR reads as Windows reports the
    // same path ("a.z64/b"): as a path not found.
    switch (errno_value) {
    case ENOENT:
    case ENOTDIR: return "no such file or directory";
    case EISDIR: return "is a directory";
    case EACCES:
    case EPERM: return "permission denied";
    case EEXIST: return "file exists";
    case ELOOP: return "too many levels of symbolic links";
    case ENAMETOOLONG: return "file name too long";
    case EIO: return "input/output error";
    case ENOSPC: return "no space left on device";
    case EXDEV: return "invalid cross-device link";
    case EBADF: return "bad file descriptor";
    case EROFS: return "read-only file system";
    case ENOMEM: return "cannot allocate memory";
    default: break;
    }
    // The generic category's message is strerror's, without its shared buffer.
    std::string text = std::generic_category().message(errno_value);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

} // namespace qvr::system
