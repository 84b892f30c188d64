#pragma once
// The program entry, kept in the library so that tests can run the real
// thing in-process.

namespace qvr {

// Exit status when the terminal handling cannot be set up.
inline constexpr int setup_failed_status = 2;

// Runs the program on its standard input and output and returns its exit
// status (or ends the process by the signal that ended it).
int run_main(int argc, char** argv);

} // namespace qvr
