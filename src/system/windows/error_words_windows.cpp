/*
 * Words a Win32 error through its errno value where one fits, else by the system's message.
 */
#include "system/error_words.hpp"

#include "system/windows/system_error.hpp"

namespace qvr::system {

std::string system_error_words(unsigned long code)
{
    const int errno_value = errno_for(code);
    return errno_value != 0 ? error_words(errno_value) : system_message(code);
}

} // namespace qvr::system
