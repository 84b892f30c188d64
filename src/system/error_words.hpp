#pragma once
// The words for a system error, one table for every layer and platform, so
// that a message reads the same wherever it was made.

#include <string>

namespace qvr::system {

// "no such file or directory", "permission denied", "is a directory": a
// short lowercase phrase for an errno value, to follow "FILE: " in a message.
std::string error_words(int errno_value);

// The same for the platform's own error code: an errno value on POSIX, a
// Win32 error (GetLastError) on Windows, where one no errno value fits takes
// the system's own message. One file per platform (posix/error_words_posix.cpp).
std::string system_error_words(unsigned long code);

} // namespace qvr::system
