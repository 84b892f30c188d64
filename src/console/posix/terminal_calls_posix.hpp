#pragma once
// The terminal's system calls on POSIX, inline: each is a thin step to the
// C library.

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "console/posix/monotonic_clock.hpp"
#include "console/posix/signal_state.hpp"
#include "console/posix/terminal_calls.hpp"

namespace qvr {

class PosixTerminalCalls {
public:
    // Sets up the process's signal handling (throws SetupError).
    PosixTerminalCalls(int in_fd, int out_fd);

    bool input_is_terminal() const { return in_tty_; }
    bool output_is_terminal() const { return out_tty_; }
    bool output_is_pipe() const { return out_fifo_; }

    // Out of line: asked at start and after a continue, not on a key's way.
    bool in_foreground() const;
    bool continued_since_asked() const { return signals_->continued_since_asked != 0; }
    void clear_continued() { signals_->continued_since_asked = 0; }
    static void stop_by(int number) { qvr::stop_by(number); }

    bool read_own_settings();
    bool set_raw() { return ::tcsetattr(in_fd_, TCSANOW, &raw_settings_) == 0; }
    bool still_raw() const;
    void put_back_own_settings() const { put_settings(in_fd_, saved_); }
    void arm_crash_restore() { signals_->crash_restore_armed = 1; }
    void disarm_crash_restore() { signals_->crash_restore_armed = 0; }

    TerminalSize window_size() const
    {
        winsize ws{};
        if (::ioctl(out_fd_, TIOCGWINSZ, &ws) != 0)
            return TerminalSize{};
        return TerminalSize{ws.ws_col, ws.ws_row};
    }

    int wait_ready(int timeout_ms, bool watch_output)
    {
        const int ready = ::poll(fds_, watch_output ? 3 : 2, timeout_ms);
        if (ready < 0)
            wait_error_ = errno;
        return ready;
    }
    int wait_error() const { return wait_error_; }
    bool input_ready() const { return fds_[0].revents != 0; }
    bool signal_ready() const { return fds_[1].revents != 0; }
    // After a wait that watched the output.
    bool output_gone() const { return (fds_[2].revents & (POLLERR | POLLHUP)) != 0; }
    TransferResult read_input(char* buffer, std::size_t size) const
    {
        const ssize_t n = ::read(in_fd_, buffer, size);
        return n < 0 ? TransferResult{-1, errno} : TransferResult{n, 0};
    }
    void read_signals(std::string& numbers) const
    {
        char bytes[64];
        ssize_t n = 0;
        while ((n = ::read(signals_->pipe[0], bytes, sizeof bytes)) > 0)
            numbers.append(bytes, static_cast<std::size_t>(n));
    }
    TransferResult write(std::string_view bytes) const
    {
        const ssize_t n = ::write(out_fd_, bytes.data(), bytes.size());
        return n < 0 ? TransferResult{-1, errno} : TransferResult{n, 0};
    }
    void wait_writable() const
    {
        pollfd fds[2] = {{out_fd_, POLLOUT, 0}, {signals_->pipe[0], POLLIN, 0}};
        ::poll(fds, 2, -1);
    }
    void drop_typeahead() const
    {
        if (in_tty_)
            ::tcflush(in_fd_, TCIFLUSH);
    }
    static long long now_ms() { return monotonic_ms(); }

private:
    int in_fd_;
    int out_fd_;
    SignalState* signals_; // the process's
    // What a wait looks at: the input, the signal pipe, the output. Kept
    // from wait to wait, since only the events poll returns change.
    pollfd fds_[3]{};
    int wait_error_ = 0;
    bool in_tty_ = false;
    bool out_tty_ = false;
    bool out_fifo_ = false;
    termios saved_{};
    termios raw_settings_{};
};

static_assert(TerminalCalls<PosixTerminalCalls>);

} // namespace qvr
