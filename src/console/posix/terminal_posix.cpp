/*
 * Emits the terminal template's code for PosixTerminalCalls.
 */
#include "console/posix/terminal.hpp"

namespace qvr {

// Instantiates only members whose definitions are visible by this point.
template class BasicTerminal<PosixTerminalCalls>;

} // namespace qvr
