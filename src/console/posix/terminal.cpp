#include "console/posix/terminal.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/posix/monotonic_clock.hpp"

namespace qvr {

namespace {

// Signal handlers can reach nothing but these: the pipe that hands a signal
// to the waiting program, and the settings to put back if the program
// crashes. They are set once, when the terminal is opened.
int signal_pipe[2] = {-1, -1};
int crash_restore_fd = -1;
termios crash_restore_settings{};
volatile std::sig_atomic_t crash_restore_armed = 0;
// Set by the handler on SIGCONT, cleared when the foreground is asked. The
// shell moves the terminal to another group only as it stops or continues
// the program, and a stop by SIGSTOP is seen only by its continue: without
// one since the last ask, a paint need not ask again (a system call).
volatile std::sig_atomic_t continued_since_asked = 0;

// The signals whose default action ends the process, besides the real-time
// ones. Each is recorded and acted on at the next wait, so that the program
// ends by it with the terminal put back and its last screen in place.
// SIGINT is Ctrl-Break. SIGPIPE is recorded rather than ignored: a closed
// output still shows as EPIPE from write, and one sent from outside still
// ends the program.
constexpr int ending_signals[] = {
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
// Recorded too, but they do not end the program: the stops, the continue
// and the window's new size.
constexpr int stop_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr int job_and_window_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH};
// Faults in the program itself: the terminal is put back in the handler.
constexpr int crash_signals[] = {
    SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP,
#ifdef SIGEMT
    SIGEMT,
#endif
};
constexpr std::size_t transcript_flush_size = 64 * 1024;

// Calls visit with each signal the terminal records.
template <typename Visit> void for_each_recorded_signal(Visit visit)
{
    for (const int number : ending_signals)
        visit(number);
#ifdef SIGRTMIN
    // Each bound is a call into the C library.
    const int first_realtime = SIGRTMIN;
    const int last_realtime = SIGRTMAX;
    for (int number = first_realtime; number <= last_realtime; ++number)
        visit(number);
#endif
    for (const int number : job_and_window_signals)
        visit(number);
}

// Changes the terminal's settings even from the background, where the
// change would otherwise stop the program with SIGTTOU. Only for putting
// the terminal's own settings back. Safe in a signal handler.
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

// Every key arrives as it is typed: no line buffering, no echo, no signals
// from Ctrl-C or Ctrl-Z, no flow control (Ctrl-S is a key), CR kept apart
// from LF. Output goes out byte for byte.
termios raw_from(const termios& saved)
{
    termios raw = saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

template <std::size_t N> bool among(const int (&numbers)[N], int number)
{
    return std::find(std::begin(numbers), std::end(numbers), number) != std::end(numbers);
}

// Whether two settings would make the terminal behave alike.
bool same_settings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// Stops the process as the stop signal's default action would, even where
// the program records that signal; one the parent chose to ignore stops
// nothing. Returns once the process is continued.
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

extern "C" void record_signal(int number)
{
    const int saved_errno = errno;
    const auto byte = static_cast<unsigned char>(number);
    if (number == SIGCONT)
        continued_since_asked = 1;
    [[maybe_unused]] const ssize_t n = ::write(signal_pipe[1], &byte, 1);
    errno = saved_errno;
}

extern "C" void crash(int number)
{
    if (crash_restore_armed)
        put_settings(crash_restore_fd, crash_restore_settings);
    // The handler was installed to reset itself: this ends the program the
    // way the signal would have.
    ::raise(number);
}

// A standard descriptor that was closed at start is opened on /dev/null, so
// that no file the program opens itself can take its number.
void open_missing_standard_fds()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int opened = ::open("/dev/null", O_RDWR);
            if (opened >= 0 && opened != fd) {
                ::dup2(opened, fd);
                ::close(opened);
            }
        }
    }
}

// The signal pipe, both ends non-blocking and closed on exec.
bool open_signal_pipe()
{
#ifdef __linux__
    return ::pipe2(signal_pipe, O_NONBLOCK | O_CLOEXEC) == 0;
#else
    if (::pipe(signal_pipe) != 0)
        return false;
    // A new pipe has no other status flags to keep.
    for (int fd : signal_pipe) {
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return true;
#endif
}

// Without the pipe a recorded signal would be lost, and SIGTERM or SIGHUP
// at an idle prompt would not end the program: it does not start instead.
void install_handlers()
{
    if (signal_pipe[0] < 0) {
        if (!open_signal_pipe()) {
            const int error = errno;
            signal_pipe[0] = signal_pipe[1] = -1;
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
    for (int number : crash_signals)
        ::sigaction(number, &action, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

} // namespace

std::vector<int> terminal_signals()
{
    std::vector<int> numbers;
    for_each_recorded_signal([&numbers](int number) { numbers.push_back(number); });
    numbers.insert(numbers.end(), std::begin(crash_signals), std::end(crash_signals));
    return numbers;
}

Terminal::Terminal(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd)
{
    open_missing_standard_fds();
    in_tty_ = ::isatty(in_fd_) == 1;
    out_tty_ = ::isatty(out_fd_) == 1;
    struct stat st {};
    out_fifo_ = !out_tty_ && ::fstat(out_fd_, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
    display_ = make_display(out_tty_);
    // Room for a whole frame at once, so that the first frame does not grow
    // the buffer as it goes.
    pending_out_.reserve(4096);
    install_handlers();
    if (in_tty_ || out_tty_)
        owns_terminal_ = claim_terminal();
    if (owns_terminal_)
        take_terminal();
    read_window_size();
}

Terminal::~Terminal() { give_back_terminal(); }

bool Terminal::in_foreground() const
{
    const pid_t group = ::getpgrp();
    for (const int fd : {in_tty_ ? in_fd_ : -1, out_tty_ ? out_fd_ : -1}) {
        if (fd < 0)
            continue;
        // An error says it is not the controlling terminal (the program
        // runs in a session of its own): no job control reaches it there.
        const pid_t foreground = ::tcgetpgrp(fd);
        if (foreground >= 0 && foreground != group)
            return false;
    }
    return true;
}

bool Terminal::claim_terminal()
{
    for (;;) {
        continued_since_asked = 0;
        if (in_foreground())
            return true;
        // A background job stops as the system stops one that reads the
        // terminal, until the shell continues it. A stop that never comes
        // (an orphaned process group, an ignored signal) or a signal that
        // ends the program leaves the terminal alone.
        if (hold_signals())
            return false;
        take_held(SIGCONT);
        stop_by(in_tty_ ? SIGTTIN : SIGTTOU);
        if (hold_signals() || !take_held(SIGCONT))
            return false;
    }
}

void Terminal::take_terminal()
{
    if (!in_tty_)
        return;
    // The settings are the terminal's own the first time only: later the
    // terminal may still be raw, or hold what the shell set meanwhile.
    if (!saved_known_) {
        if (::tcgetattr(in_fd_, &saved_) != 0)
            return;
        saved_known_ = true;
        raw_settings_ = raw_from(saved_);
        crash_restore_fd = in_fd_;
        crash_restore_settings = saved_;
    }
    crash_restore_armed = 1;
    if (::tcsetattr(in_fd_, TCSANOW, &raw_settings_) == 0)
        raw_ = true;
    else if (!raw_)
        crash_restore_armed = 0;
}

void Terminal::give_back_terminal()
{
    if (!raw_)
        return;
    crash_restore_armed = 0;
    raw_ = false;
    // In the background (stopped by SIGSTOP, then continued there) the
    // terminal is the shell's, in settings of the shell's own, unless the
    // shell left it as the program had it.
    termios now{};
    if (!in_foreground() && (::tcgetattr(in_fd_, &now) != 0 || !same_settings(now, raw_settings_)))
        return;
    put_settings(in_fd_, saved_);
}

void Terminal::suspend(int number)
{
    // The shell's word on the stop starts a row of its own.
    if (owns_terminal_ && out_tty_ && screen_ != nullptr) {
        display_->finish(true, *screen_, pending_out_);
        flush();
    }
    give_back_terminal();
    stop_by(number);
    hold_signals();
    take_held(SIGCONT); // the continue is acted on here
    resume();
}

void Terminal::resume()
{
    owns_terminal_ = !(in_tty_ || out_tty_) || claim_terminal();
    if (!owns_terminal_)
        return;
    take_terminal();
    // Whatever the shell wrote meanwhile is on the screen: it is drawn whole
    // again, as after a resize.
    read_window_size();
    if (screen_ != nullptr)
        present(*screen_);
}

void Terminal::read_window_size()
{
    if (!out_tty_)
        return;
    winsize ws{};
    if (::ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
        display_->resize(ws.ws_col, ws.ws_row);
    else
        display_->resize(screen_cols, screen_rows);
}

void Terminal::present(Screen& screen)
{
    screen_ = &screen;
    // In the background the screen is the shell's; it is drawn whole once
    // the terminal is back. A stop by SIGSTOP goes unseen until the
    // continue is taken, so after a continue the foreground is asked each
    // time until the continue is acted on.
    if (out_tty_ && (!owns_terminal_ || (continued_since_asked != 0 && !in_foreground())))
        return;
    display_->present(screen, pending_out_);
    flush();
}

void Terminal::flush()
{
    if (!pending_out_.empty()) {
        send(pending_out_);
        pending_out_.clear();
    }
}

void Terminal::send(std::string_view bytes)
{
    while (!bytes.empty() && lost_output_ == 0) {
        const ssize_t n = ::write(out_fd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Output opened non-blocking: wait for room, with the signal pipe
            // in view.
            pollfd fds[2] = {{out_fd_, POLLOUT, 0}, {signal_pipe[0], POLLIN, 0}};
            ::poll(fds, 2, -1);
        } else if (!(n < 0 && errno == EINTR)) {
            // A closed pipe ends the program as SIGPIPE would, quietly, and a
            // hung-up terminal as the end of its input does; any other
            // failure (a full disk, an I/O error) is reported.
            const int error = n < 0 ? errno : EIO;
            lost_output_ = error == EPIPE ? SIGPIPE : -1;
            if (error != EPIPE && !(out_tty_ && error == EIO))
                write_error_ = error;
            hold_signals(); // a signal the write raised (SIGXFSZ) goes first
            return;
        }
        // A blocking write stops short only when a signal comes. One that
        // ends the program must not stay stuck behind output that nobody
        // reads: the output is given up, and the next wait acts on it.
        if (!bytes.empty() && hold_signals()) {
            lost_output_ = -1;
            return;
        }
    }
}

bool Terminal::hold_signals()
{
    unsigned char numbers[64];
    ssize_t n = 0;
    while ((n = ::read(signal_pipe[0], numbers, sizeof numbers)) > 0)
        held_signals_.append(reinterpret_cast<const char*>(numbers), static_cast<std::size_t>(n));
    return std::any_of(held_signals_.begin(), held_signals_.end(),
                       [](char byte) { return !among(job_and_window_signals, static_cast<unsigned char>(byte)); });
}

bool Terminal::take_held(int number)
{
    const auto byte = static_cast<char>(number);
    const auto before = held_signals_.size();
    std::erase(held_signals_, byte);
    return held_signals_.size() != before;
}

bool Terminal::take_signals()
{
    hold_signals();
    const std::string numbers = std::move(held_signals_);
    held_signals_.clear();
    // The first signal that ends the program wins over every stop, continue
    // or new size that came with it, whatever their order: the program
    // ends, with nothing to stop for or draw.
    for (const char byte : numbers) {
        const int number = static_cast<unsigned char>(byte);
        if (among(job_and_window_signals, number))
            continue;
        if (number == SIGINT) {
            signal_result_ = WaitResult::interrupt;
        } else {
            signal_ = number;
            signal_result_ = WaitResult::terminate;
        }
        return false;
    }
    for (const char byte : numbers) {
        const int number = static_cast<unsigned char>(byte);
        if (among(stop_signals, number)) {
            suspend(number);
        } else if (number == SIGCONT) {
            resume();
        } else {
            read_window_size();
            if (screen_ != nullptr)
                present(*screen_);
        }
    }
    return true;
}

WaitResult Terminal::wait(std::string& bytes, int timeout_ms)
{
    const long long deadline = timeout_ms >= 0 ? monotonic_ms() + timeout_ms : 0;
    for (;;) {
        if (!held_signals_.empty() && !take_signals())
            return signal_result_;
        if (write_error_ != 0)
            throw ProgramEnd{EndReason::output_failed, write_error_};
        if (lost_output_ != 0) {
            if (lost_output_ < 0)
                return WaitResult::end;
            signal_ = lost_output_;
            return WaitResult::terminate;
        }
        pollfd fds[3] = {{in_fd_, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}, {out_fd_, 0, 0}};
        const nfds_t count = out_fifo_ ? 3 : 2;
        int wait_ms = -1;
        if (timeout_ms >= 0) {
            const long long left = deadline - monotonic_ms();
            wait_ms = left > 0 ? static_cast<int>(left) : 0;
        }
        const int ready = ::poll(fds, count, wait_ms);
        if (ready < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return WaitResult::end;
        }
        if (fds[1].revents != 0 && !take_signals())
            return signal_result_;
        if (count == 3 && (fds[2].revents & (POLLERR | POLLHUP)) != 0) {
            lost_output_ = SIGPIPE; // nobody reads the output any more
            continue;
        }
        if (fds[0].revents != 0) {
            char buffer[4096];
            const ssize_t n = ::read(in_fd_, buffer, sizeof buffer);
            if (n > 0) {
                bytes.append(buffer, static_cast<std::size_t>(n));
                return WaitResult::data;
            }
            if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
                return WaitResult::end;
            continue;
        }
        if (ready == 0)
            return WaitResult::timeout;
    }
}

void Terminal::drop_typeahead()
{
    if (in_tty_)
        ::tcflush(in_fd_, TCIFLUSH);
}

void Terminal::on_transcript(std::string_view text)
{
    display_->on_transcript(text, pending_out_);
    // A long transcript goes out as it grows rather than all at the next wait.
    if (pending_out_.size() >= transcript_flush_size)
        flush();
}

void Terminal::close(const ProgramEnd& end, const Screen& screen)
{
    std::string last;
    if (!out_tty_ || in_foreground())
        display_->finish(end.reason != EndReason::exit_option, screen, last);
    send(last);
    flush();
    give_back_terminal();
}

ProgramEnd Terminal::final_end(const ProgramEnd& end) const
{
    // Output that failed on the way out is reported, unless a signal ends
    // the program anyway.
    if (write_error_ != 0 && end.reason != EndReason::terminated)
        return ProgramEnd{EndReason::output_failed, write_error_};
    return end;
}

} // namespace qvr
