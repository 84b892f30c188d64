#include "console/posix/terminal.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvr {

namespace {

// Signal handlers can reach nothing but these: the pipe that hands a signal
// to the waiting program, and the settings to put back if the program
// crashes. They are set once, when the terminal is opened.
int signal_pipe[2] = {-1, -1};
int crash_restore_fd = -1;
termios crash_restore_settings{};
volatile std::sig_atomic_t crash_restore_armed = 0;

constexpr int recorded_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
constexpr std::size_t transcript_flush_size = 64 * 1024;

extern "C" void record_signal(int number)
{
    const int saved_errno = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(signal_pipe[1], &byte, 1);
    errno = saved_errno;
}

extern "C" void crash(int number)
{
    if (crash_restore_armed)
        ::tcsetattr(crash_restore_fd, TCSANOW, &crash_restore_settings);
    // The handler was installed to reset itself: this ends the program the
    // way the signal would have.
    ::raise(number);
}

void set_flags(int fd, int flags) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | flags); }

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

// Without the pipe a recorded signal would be lost, and SIGTERM or SIGHUP
// at an idle prompt would not end the program: it does not start instead.
void install_handlers()
{
    if (signal_pipe[0] < 0) {
        if (::pipe(signal_pipe) != 0) {
            const int error = errno;
            signal_pipe[0] = signal_pipe[1] = -1;
            throw SetupError(std::string("cannot set up signal handling: ") + std::strerror(error));
        }
        for (int fd : signal_pipe) {
            set_flags(fd, O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = record_signal;
    action.sa_flags = 0; // no SA_RESTART: a signal wakes a blocked call
    for (int number : recorded_signals) {
        // A hang-up the parent chose to ignore (nohup) stays ignored.
        // Ctrl-Break by SIGINT is kept even for a background job, whose
        // shell ignores SIGINT for it, since there is no other way to send
        // Ctrl-Break to a program reading a pipe.
        struct sigaction inherited {};
        if (number == SIGHUP && ::sigaction(number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(number, &action, nullptr);
    }

    action.sa_handler = crash;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int number : crash_signals)
        ::sigaction(number, &action, nullptr);

    // A closed output shows as EPIPE from write, handled where it happens.
    action.sa_handler = SIG_IGN;
    action.sa_flags = 0;
    ::sigaction(SIGPIPE, &action, nullptr);
}

long long now_ms()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace

Terminal::Terminal(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd)
{
    open_missing_standard_fds();
    in_tty_ = ::isatty(in_fd_) == 1;
    out_tty_ = ::isatty(out_fd_) == 1;
    struct stat st {};
    out_fifo_ = !out_tty_ && ::fstat(out_fd_, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
    display_ = make_display(out_tty_);
    install_handlers();
    if (in_tty_)
        enter_raw_mode();
    read_window_size();
}

Terminal::~Terminal()
{
    if (raw_) {
        crash_restore_armed = 0;
        ::tcsetattr(in_fd_, TCSANOW, &saved_);
        raw_ = false;
    }
}

void Terminal::enter_raw_mode()
{
    if (::tcgetattr(in_fd_, &saved_) != 0)
        return;
    termios raw = saved_;
    // Every key arrives as it is typed: no line buffering, no echo, no
    // signals from Ctrl-C or Ctrl-Z, no flow control (Ctrl-S is a key), CR
    // kept apart from LF. Output goes out byte for byte.
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    crash_restore_fd = in_fd_;
    crash_restore_settings = saved_;
    crash_restore_armed = 1;
    if (::tcsetattr(in_fd_, TCSANOW, &raw) == 0)
        raw_ = true;
    else
        crash_restore_armed = 0;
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

void Terminal::present(const Screen& screen)
{
    screen_ = &screen;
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
            lost_output_ = (n < 0 && errno == EPIPE) ? SIGPIPE : -1;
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
    return held_signals_.find_first_not_of(static_cast<char>(SIGWINCH)) != std::string::npos;
}

bool Terminal::take_signals()
{
    hold_signals();
    const std::string numbers = std::move(held_signals_);
    held_signals_.clear();
    bool go_on = true;
    for (const char byte : numbers) {
        const int number = static_cast<unsigned char>(byte);
        if (number == SIGWINCH) {
            read_window_size();
            if (screen_ != nullptr)
                present(*screen_);
        } else if (number == SIGINT) {
            if (go_on)
                signal_result_ = WaitResult::interrupt;
            go_on = false;
        } else {
            signal_ = number;
            signal_result_ = WaitResult::terminate;
            go_on = false;
        }
    }
    return go_on;
}

WaitResult Terminal::wait(std::string& bytes, int timeout_ms)
{
    const long long deadline = timeout_ms >= 0 ? now_ms() + timeout_ms : 0;
    for (;;) {
        if (!held_signals_.empty() && !take_signals())
            return signal_result_;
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
            const long long left = deadline - now_ms();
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
    display_->finish(end.reason != EndReason::exit_option, screen, last);
    send(last);
    flush();
    if (raw_) {
        crash_restore_armed = 0;
        ::tcsetattr(in_fd_, TCSANOW, &saved_);
        raw_ = false;
    }
}

} // namespace qvr
