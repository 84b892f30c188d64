#pragma once
// The console interface over the real Win32 calls, on the standard input
// and output. Installs the console control handler and the crash filter
// that put the console back. Throws SetupError.

#include <memory>

#include "console/windows/console_api.hpp"

namespace qvr {

std::unique_ptr<ConsoleApi> open_win32_console();

} // namespace qvr
