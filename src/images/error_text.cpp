/*
 * Maps common errno values to fixed phrases, so these read alike everywhere, and falls back to the
 * standard library's message for the rest.
 */
#include "images/error_text.hpp"

#include <cerrno>
#include <system_error>

namespace qvr::images {

std::string describe_errno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return "no such file or directory";
    case EISDIR: return "is a directory";
    case EACCES:
    case EPERM: return "permission denied";
    case ELOOP: return "too many levels of symbolic links";
    case ENAMETOOLONG: return "file name too long";
    case EIO: return "input/output error";
    default: break;
    }
    // The generic category's message is strerror's, without its shared buffer.
    std::string text = std::generic_category().message(error);
    // Plain ASCII arithmetic on the first letter only, independent of the locale; an empty message
    // is left alone.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

} // namespace qvr::images
