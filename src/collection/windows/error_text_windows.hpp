#pragma once
// Win32 errors in the words the POSIX build's report uses.

#include <string>

namespace qvr {

// "no such file or directory", "permission denied", "file exists": the
// POSIX text of the errno value the error stands for, or the system's own
// message where none does.
std::string win32_error_text(unsigned long win32_error);

} // namespace qvr
