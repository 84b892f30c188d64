#pragma once
// How the program ends on Windows, and the exit status of each ending.

#include <cstdint>
#include <optional>

namespace qvr {

enum class WindowsEnding : std::uint8_t {
    exit,          // the user chose Exit
    end_of_input,  // the piped input ended, or the console input failed
    output_lost,   // nobody reads the output any more (a closed pipe)
    ctrl_break,    // Ctrl-C or Ctrl-Break, typed or sent as a control event
    window_closed, // the console window was closed
    logoff,        // the user logs off
    shutdown,      // the system shuts down
};

// exit 0; end of input and lost output 1; Ctrl-C and Ctrl-Break 255, as
// on POSIX. A closed window, a logoff and a shutdown give
// STATUS_CONTROL_C_EXIT, the status Windows gives any console program a
// control event ends, and would give this one should the system end it
// before it has ended itself.
std::uint32_t exit_status(WindowsEnding ending);

// The ending a console control event (CTRL_*_EVENT) asks for; none for an
// event this program leaves to the next handler.
std::optional<WindowsEnding> ending_for_control_event(std::uint32_t event);

} // namespace qvr
