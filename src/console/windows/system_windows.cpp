#include "console/system.hpp"

#include <cstdio>
#include <initializer_list>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "console/win_console/console_api.hpp"
#include "console/win_console/console_device.hpp"
#include "console/win_console/ending_codes.hpp"

namespace qvr {

std::unique_ptr<SystemDevice> open_system_device() { return std::make_unique<ConsoleDevice>(open_win32_console()); }

void use_binary_standard_streams()
{
    for (std::FILE* stream : {stdin, stdout, stderr})
        (void)_setmode(_fileno(stream), _O_BINARY);
}

namespace {

// The system's words for a Win32 error, without the line end they come with.
std::string error_text(DWORD error)
{
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        text, sizeof text, nullptr);
    std::string out(text, length);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    return out.empty() ? "error " + std::to_string(error) : out;
}

} // namespace

// Windows has no signal to end by: every ending is an exit status, and the
// C runtime hands main's status to ExitProcess as it is.
int end_process(const ProgramEnd& end)
{
    if (end.reason == EndReason::output_failed)
        std::fprintf(stderr, "qvrinfo: cannot write the output: %s\n",
                     error_text(static_cast<DWORD>(end.code)).c_str());
    return static_cast<int>(windows_exit_status(end));
}

} // namespace qvr
