#pragma once
// The signals whose default action ends the process, for each part of the
// program that must put something back before it ends by one: the
// terminal's modes, a progress line on standard error.

#include <signal.h>

namespace qvr::system {

// Sent from outside the program (Ctrl-C, a hang-up, a closed pipe, a timer,
// a limit reached), besides the real-time ones.
inline constexpr int outside_ending_signals[] = {
    SIGINT,    SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
#ifdef SIGPOLL // SIGIO, on the systems where its default action ends the process
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

// Faults in the program itself.
inline constexpr int fault_signals[] = {
    SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP,
#ifdef SIGEMT
    SIGEMT,
#endif
};

// Calls visit with each real-time signal, which ends the process too.
template <typename Visit> void for_each_realtime_signal(Visit visit)
{
#ifdef SIGRTMIN
    // Each bound is a call into the C library.
    const int first_realtime = SIGRTMIN;
    const int last_realtime = SIGRTMAX;
    for (int number = first_realtime; number <= last_realtime; ++number)
        visit(number);
#else
    (void)visit;
#endif
}

} // namespace qvr::system
