#include "collection/posix/errno_text.hpp"

#include <cctype>
#include <system_error>

namespace qvr {

std::string errno_text(int code)
{
    // The generic category's message is strerror's, without its shared buffer.
    std::string text = std::generic_category().message(code);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

} // namespace qvr
