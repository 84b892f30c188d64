#include "console/windows/endings.hpp"

#include "console/windows/win32_values.hpp"

namespace qvr {

std::uint32_t exit_status(WindowsEnding ending)
{
    switch (ending) {
    case WindowsEnding::exit: return 0;
    case WindowsEnding::end_of_input:
    case WindowsEnding::output_lost: return 1;
    case WindowsEnding::ctrl_break: return 255;
    case WindowsEnding::window_closed:
    case WindowsEnding::logoff:
    case WindowsEnding::shutdown: return win32::status_control_c_exit;
    }
    return 1;
}

std::optional<WindowsEnding> ending_for_control_event(std::uint32_t event)
{
    switch (event) {
    case win32::ctrl_c_event:
    case win32::ctrl_break_event: return WindowsEnding::ctrl_break;
    case win32::ctrl_close_event: return WindowsEnding::window_closed;
    case win32::ctrl_logoff_event: return WindowsEnding::logoff;
    case win32::ctrl_shutdown_event: return WindowsEnding::shutdown;
    default: return std::nullopt;
    }
}

} // namespace qvr
