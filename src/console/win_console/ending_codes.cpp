#include "console/win_console/ending_codes.hpp"

#include "console/win_console/win32_values.hpp"

namespace qvr {

namespace {

// The status of an end by a failed write; 1 and 2 say other things.
constexpr std::uint32_t output_failed_status = 3;

} // namespace

std::uint32_t windows_exit_status(const ProgramEnd& end)
{
    if (end.reason == EndReason::terminated)
        return win32::status_control_c_exit;
    if (end.reason == EndReason::output_failed)
        return output_failed_status;
    return static_cast<std::uint32_t>(shared_status(end.reason));
}

std::optional<ProgramEnd> ending_for_control_event(std::uint32_t event)
{
    switch (event) {
    case win32::ctrl_c_event:
    case win32::ctrl_break_event: return ProgramEnd{EndReason::ctrl_break_signal, 0};
    case win32::ctrl_close_event:
    case win32::ctrl_logoff_event:
    case win32::ctrl_shutdown_event: return ProgramEnd{EndReason::terminated, static_cast<int>(event)};
    default: return std::nullopt;
    }
}

} // namespace qvr
