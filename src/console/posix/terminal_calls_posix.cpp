#include "console/posix/terminal_calls_posix.hpp"

#include <algorithm>
#include <iterator>

namespace qvr {

namespace {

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

// Whether two settings would make the terminal behave alike.
bool same_settings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

} // namespace

PosixTerminalCalls::PosixTerminalCalls(int in_fd, int out_fd)
    : in_fd_(in_fd), out_fd_(out_fd), signals_(&signal_state())
{
    open_missing_standard_fds();
    in_tty_ = ::isatty(in_fd_) == 1;
    out_tty_ = ::isatty(out_fd_) == 1;
    struct stat st {};
    out_fifo_ = !out_tty_ && ::fstat(out_fd_, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
    install_signal_handlers();
    fds_[0] = pollfd{in_fd_, POLLIN, 0};
    fds_[1] = pollfd{signals_->pipe[0], POLLIN, 0};
    fds_[2] = pollfd{out_fd_, 0, 0};
}

bool PosixTerminalCalls::in_foreground() const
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

bool PosixTerminalCalls::read_own_settings()
{
    if (::tcgetattr(in_fd_, &saved_) != 0)
        return false;
    raw_settings_ = raw_from(saved_);
    signals_->crash_restore_fd = in_fd_;
    signals_->crash_restore_settings = saved_;
    return true;
}

bool PosixTerminalCalls::still_raw() const
{
    termios now{};
    return ::tcgetattr(in_fd_, &now) == 0 && same_settings(now, raw_settings_);
}

} // namespace qvr
