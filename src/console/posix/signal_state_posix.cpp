#include "console/posix/signal_state.hpp"

#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "console/posix/signal_numbers.hpp"
#include "console/system.hpp"
#include "system/posix/ending_signals.hpp"

namespace qvr {

namespace {

// Signal handlers reach nothing else; set up once, when the first terminal
// is opened.
SignalState process_signals;

// Calls visit with each signal the terminal records: every one that ends
// the process but the faults, which put the terminal back in their own
// handler. SIGINT is Ctrl-Break. SIGPIPE is recorded rather than ignored: a
// closed output still shows as EPIPE from write, and one sent from outside
// still ends the program.
template <typename Visit> void for_each_recorded_signal(Visit visit)
{
    for (const int number : system::outside_ending_signals)
        visit(number);
    system::for_each_realtime_signal(visit);
    for (const int number : signal_numbers::job_and_window)
        visit(number);
}

extern "C" void record_signal(int number)
{
    const int saved_errno = errno;
    const auto byte = static_cast<unsigned char>(number);
    if (number == SIGCONT)
        process_signals.continued_since_asked = 1;
    [[maybe_unused]] const ssize_t n = ::write(process_signals.pipe[1], &byte, 1);
    errno = saved_errno;
}

extern "C" void crash(int number)
{
    if (process_signals.crash_restore_armed)
        put_settings(process_signals.crash_restore_fd, process_signals.crash_restore_settings);
    // The handler was installed to reset itself: this ends the program the
    // way the signal would have.
    ::raise(number);
}

// The signal pipe, both ends non-blocking and closed on exec.
bool open_signal_pipe(int (&ends)[2])
{
#ifdef __linux__
    return ::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0;
#else
    if (::pipe(ends) != 0)
        return false;
    // A new pipe has no other status flags to keep.
    for (int fd : ends) {
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return true;
#endif
}

} // namespace

SignalState& signal_state() { return process_signals; }

std::vector<int> terminal_signals()
{
    std::vector<int> numbers;
    for_each_recorded_signal([&numbers](int number) { numbers.push_back(number); });
    numbers.insert(numbers.end(), std::begin(system::fault_signals), std::end(system::fault_signals));
    return numbers;
}

void put_settings(int fd, const termios& settings)
{
    sigset_t block;
    sigset_t old;
    sigemptyset(&block);
    sigaddset(&block, SIGTTOU);
    ::pthread_sigmask(SIG_BLOCK, &block, &old);
    ::tcsetattr(fd, TCSANOW, &settings);
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void stop_by(int number)
{
    struct sigaction kept {};
    if (::sigaction(number, nullptr, &kept) != 0 || kept.sa_handler == SIG_IGN)
        return;
    struct sigaction stop {};
    sigemptyset(&stop.sa_mask);
    stop.sa_handler = SIG_DFL;
    ::sigaction(number, &stop, nullptr);
    ::kill(::getpid(), number);
    ::sigaction(number, &kept, nullptr);
}

// Without the pipe a recorded signal would be lost, and SIGTERM or SIGHUP
// at an idle prompt would not end the program: it does not start instead.
void install_signal_handlers()
{
    if (process_signals.pipe[0] < 0) {
        if (!open_signal_pipe(process_signals.pipe)) {
            const int error = errno;
            process_signals.pipe[0] = process_signals.pipe[1] = -1;
            throw SetupError(std::string("cannot set up signal handling: ") + std::strerror(error));
        }
    }
    // Each handler goes in with one call that also returns the action it
    // replaces; the few the parent ignored get theirs back. Meanwhile every
    // signal waits, so that none reaches a handler it should not: one that
    // is ignored again is dropped as it would have been.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &before);
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = record_signal;
    action.sa_flags = 0; // no SA_RESTART: a signal wakes a blocked call
    for_each_recorded_signal([&action](int number) {
        // The pipe carries a signal as one byte.
        if (number > UCHAR_MAX)
            return;
        // Filled in by the call.
        struct sigaction inherited;
        if (::sigaction(number, &action, &inherited) != 0)
            return;
        // A signal the parent chose to ignore (nohup, trap '') stays
        // ignored. Ctrl-Break by SIGINT is kept even for a background job,
        // whose shell ignores SIGINT for it, since there is no other way to
        // send Ctrl-Break to a program reading a pipe. SIGCONT and SIGWINCH
        // end nothing and are always followed.
        if (inherited.sa_handler == SIG_IGN && number != SIGINT && number != SIGCONT && number != SIGWINCH)
            ::sigaction(number, &inherited, nullptr);
    });

    action.sa_handler = crash;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int number : system::fault_signals)
        ::sigaction(number, &action, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

} // namespace qvr
