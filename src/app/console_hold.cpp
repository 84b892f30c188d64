#include "app/console_hold.hpp"

namespace qvr {

bool holds_console(const ConsoleState& state)
{
    // A second process on the console is the shell that started this one,
    // and the window stays when it ends.
    return state.attached_processes == 1 && state.output_is_console && state.input_is_console;
}

} // namespace qvr
