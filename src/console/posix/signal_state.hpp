#pragma once
// The process's signals as the terminal takes them. Every signal that ends
// or stops the program or resizes its window is recorded as a byte in a
// pipe and acted on at the next wait, so that the program ends with the
// terminal put back; a fault in the program puts the terminal's settings
// back in its handler and then ends the program as the signal would.

#include <csignal>
#include <vector>

#include <termios.h>

namespace qvr {

// All that a signal handler may reach, in one place. There is one for the
// process (signal_state()), set up when the first terminal is opened.
struct SignalState {
    // The pipe that hands a signal to the waiting program.
    int pipe[2] = {-1, -1};
    // The settings a crash puts back, while armed.
    int crash_restore_fd = -1;
    termios crash_restore_settings{};
    volatile std::sig_atomic_t crash_restore_armed = 0;
    // Set by the handler on SIGCONT, cleared when the foreground is asked.
    // The shell moves the terminal to another group only as it stops or
    // continues the program, and a stop by SIGSTOP is seen only by its
    // continue: without one since the last ask, a paint need not ask again
    // (a system call).
    volatile std::sig_atomic_t continued_since_asked = 0;
};

SignalState& signal_state();

// Opens the signal pipe once and installs the handlers; a signal the parent
// ignored stays ignored. Throws SetupError without the pipe.
void install_signal_handlers();

// Every signal a terminal installs a handler for, so that a test can put
// the handlers back as they were.
std::vector<int> terminal_signals();

// Changes the terminal's settings even from the background, where the
// change would otherwise stop the program with SIGTTOU. Only for putting
// the terminal's own settings back. Safe in a signal handler.
void put_settings(int fd, const termios& settings);

// Stops the process as the stop signal's default action would, even where
// the program records that signal; one the parent chose to ignore stops
// nothing. Returns once the process is continued.
void stop_by(int number);

} // namespace qvr
