#pragma once
// The codes an ending has on Windows: the exit status of each ending, and
// the ending each console control event code asks for.

#include <cstdint>
#include <optional>

#include "console/program_end.hpp"

namespace qvr {

// Exit 0, the end of input 1, a failed write 3, Ctrl-C and Ctrl-Break 255,
// as on POSIX. A
// closed window, a logoff and a shutdown give STATUS_CONTROL_C_EXIT, the
// status Windows gives any console program a control event ends, and would
// give this one should the system end it before it has ended itself.
std::uint32_t windows_exit_status(const ProgramEnd& end);

// The ending a console control event (CTRL_*_EVENT) asks for; none for an
// event this program leaves to the next handler. A closed window, a logoff
// and a shutdown end it as terminated, with the event as the code.
std::optional<ProgramEnd> ending_for_control_event(std::uint32_t event);

} // namespace qvr
