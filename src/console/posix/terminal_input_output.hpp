#pragma once
// The terminal's input and output: the screen sent whole in one write, the
// wait for key bytes with the recorded signals in view, and what a failed
// write or a signal makes of the wait.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>

#include "console/posix/basic_terminal.hpp"
#include "console/posix/signal_numbers.hpp"

namespace qvr {

namespace terminal_output {

// A long transcript goes out as it grows rather than all at the next wait.
inline constexpr std::size_t transcript_flush_size = 64 * 1024;

} // namespace terminal_output

template <TerminalCalls Calls> void BasicTerminal<Calls>::present(Screen& screen)
{
    screen_ = &screen;
    // In the background the screen is the shell's; it is drawn whole once
    // the terminal is back. A stop by SIGSTOP goes unseen until the
    // continue is taken, so after a continue the foreground is asked each
    // time until the continue is acted on.
    if (out_tty_ && (!owns_terminal_ || (calls_.continued_since_asked() && !calls_.in_foreground())))
        return;
    display_->present(screen, pending_out_);
    flush();
}

template <TerminalCalls Calls> void BasicTerminal<Calls>::flush()
{
    if (!pending_out_.empty()) {
        send(pending_out_);
        pending_out_.clear();
    }
}

template <TerminalCalls Calls> void BasicTerminal<Calls>::send(std::string_view bytes)
{
    while (!bytes.empty() && lost_output_ == 0) {
        const TransferResult written = calls_.write(bytes);
        if (written.count > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written.count));
        } else if (written.count < 0 && (written.error == EAGAIN || written.error == EWOULDBLOCK)) {
            // Output opened non-blocking: wait for room, with the signals
            // in view.
            calls_.wait_writable();
        } else if (!(written.count < 0 && written.error == EINTR)) {
            // A closed pipe ends the program as SIGPIPE would, quietly, and a
            // hung-up terminal as the end of its input does; any other
            // failure (a full disk, an I/O error) is reported.
            const int error = written.count < 0 ? written.error : EIO;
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

template <TerminalCalls Calls> bool BasicTerminal<Calls>::hold_signals()
{
    calls_.read_signals(held_signals_);
    return std::any_of(held_signals_.begin(), held_signals_.end(), [](char byte) {
        return !signal_numbers::among(signal_numbers::job_and_window, static_cast<unsigned char>(byte));
    });
}

template <TerminalCalls Calls> bool BasicTerminal<Calls>::take_held(int number)
{
    const auto byte = static_cast<char>(number);
    const auto before = held_signals_.size();
    std::erase(held_signals_, byte);
    return held_signals_.size() != before;
}

template <TerminalCalls Calls> bool BasicTerminal<Calls>::take_signals()
{
    hold_signals();
    const std::string numbers = std::move(held_signals_);
    held_signals_.clear();
    // The first signal that ends the program wins over every stop, continue
    // or new size that came with it, whatever their order: the program
    // ends, with nothing to stop for or draw.
    for (const char byte : numbers) {
        const int number = static_cast<unsigned char>(byte);
        if (signal_numbers::among(signal_numbers::job_and_window, number))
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
        if (signal_numbers::among(signal_numbers::stops, number)) {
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

template <TerminalCalls Calls> WaitResult BasicTerminal<Calls>::wait(std::string& bytes, int timeout_ms)
{
    const long long deadline = timeout_ms >= 0 ? calls_.now_ms() + timeout_ms : 0;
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
        int wait_ms = -1;
        if (timeout_ms >= 0) {
            const long long left = deadline - calls_.now_ms();
            wait_ms = left > 0 ? static_cast<int>(left) : 0;
        }
        const int ready = calls_.wait_ready(wait_ms, out_fifo_);
        if (ready < 0) {
            if (calls_.wait_error() == EINTR || calls_.wait_error() == EAGAIN)
                continue;
            return WaitResult::end;
        }
        if (calls_.signal_ready() && !take_signals())
            return signal_result_;
        if (out_fifo_ && calls_.output_gone()) {
            lost_output_ = SIGPIPE; // nobody reads the output any more
            continue;
        }
        if (calls_.input_ready()) {
            char buffer[4096];
            const TransferResult read = calls_.read_input(buffer, sizeof buffer);
            if (read.count > 0) {
                bytes.append(buffer, static_cast<std::size_t>(read.count));
                return WaitResult::data;
            }
            if (read.count == 0 || (read.error != EINTR && read.error != EAGAIN && read.error != EWOULDBLOCK))
                return WaitResult::end;
            continue;
        }
        if (ready == 0)
            return WaitResult::timeout;
    }
}

template <TerminalCalls Calls> void BasicTerminal<Calls>::on_transcript(std::string_view text)
{
    display_->on_transcript(text, pending_out_);
    if (pending_out_.size() >= terminal_output::transcript_flush_size)
        flush();
}

template <TerminalCalls Calls> void BasicTerminal<Calls>::close(const ProgramEnd& end, const Screen& screen)
{
    std::string last;
    if (!out_tty_ || calls_.in_foreground())
        display_->finish(end.reason != EndReason::exit_option, screen, last);
    send(last);
    flush();
    give_back_terminal();
}

template <TerminalCalls Calls> ProgramEnd BasicTerminal<Calls>::final_end(const ProgramEnd& end) const
{
    // Output that failed on the way out is reported, unless a signal ends
    // the program anyway.
    if (write_error_ != 0 && end.reason != EndReason::terminated)
        return ProgramEnd{EndReason::output_failed, write_error_};
    return end;
}

} // namespace qvr
