#pragma once
// The POSIX terminal: the device's logic (basic_terminal.hpp) over the
// system's own calls.

#include "console/posix/basic_terminal.hpp"
#include "console/posix/signal_state.hpp"
#include "console/posix/terminal_calls_posix.hpp"

namespace qvr {

// Made from the input's and the output's descriptors.
using Terminal = BasicTerminal<PosixTerminalCalls>;
extern template class BasicTerminal<PosixTerminalCalls>;

} // namespace qvr
