#pragma once
// What a Win32 error stands for. Windows only.

#include <string>

namespace qvr::system {

// The errno value a Win32 error (GetLastError) stands for, so that each
// layer words it as it does on POSIX; 0 when none fits.
int errno_for(unsigned long win32_error);

// The system's own message for an error no errno value fits: its first
// letter lowercase and without its closing full stop, to follow "FILE: ".
std::string system_message(unsigned long win32_error);

} // namespace qvr::system
