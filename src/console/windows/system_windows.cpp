#include "console/system.hpp"

#include <cstdio>
#include <initializer_list>

#include <fcntl.h>
#include <io.h>

#include "console/windows/console_device.hpp"
#include "console/windows/endings.hpp"
#include "console/windows/win32_console.hpp"

namespace qvr {

std::unique_ptr<SystemDevice> open_system_device() { return std::make_unique<ConsoleDevice>(open_win32_console()); }

void use_binary_standard_streams()
{
    for (std::FILE* stream : {stdin, stdout, stderr})
        (void)_setmode(_fileno(stream), _O_BINARY);
}

// Windows has no signal to end by: every ending is an exit status, and the
// C runtime hands main's status to ExitProcess as it is.
int end_process(const ProgramEnd& end) { return static_cast<int>(windows_exit_status(end)); }

} // namespace qvr
