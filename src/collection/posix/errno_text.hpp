#pragma once
// The system's message for an errno value, as a report line shows it.

#include <string>

namespace qvr {

// "permission denied", "no such file or directory": the system's text with
// its first letter in lower case, to follow "PATH: " in a message.
std::string errno_text(int code);

} // namespace qvr
