#pragma once
// The system calls the terminal's logic makes, as one set of operations:
// PosixTerminalCalls makes them, a test's fake plays them. The terminal is
// a template over them rather than a user of a virtual interface, so that
// the calls on a typed key's path (a poll, a read, a write) go straight
// to the C library.

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

namespace qvr {

// The window's size; 0 where it is not known.
struct TerminalSize {
    int cols = 0;
    int rows = 0;
};

// A read or write: the bytes moved, or -1 with the error.
struct TransferResult {
    long count = 0;
    int error = 0;
};

template <typename Calls>
concept TerminalCalls = requires(Calls calls, const Calls const_calls, std::string& bytes, std::string_view view,
                                 char* buffer, std::size_t size, int number)
{
    // Found once, at start.
    {
        const_calls.input_is_terminal()
        } -> std::same_as<bool>;
    {
        const_calls.output_is_terminal()
        } -> std::same_as<bool>;
    {
        const_calls.output_is_pipe()
        } -> std::same_as<bool>; // a FIFO or socket
    // Whether the program holds the terminal, and its stop and continue.
    {
        calls.in_foreground()
        } -> std::same_as<bool>;
    {
        calls.continued_since_asked()
        } -> std::same_as<bool>;
    calls.clear_continued();
    calls.stop_by(number);
    // The input terminal's settings: its own read once (false where they
    // cannot be), raw mode set, whether they are still raw, its own put back.
    {
        calls.read_own_settings()
        } -> std::same_as<bool>;
    {
        calls.set_raw()
        } -> std::same_as<bool>;
    {
        calls.still_raw()
        } -> std::same_as<bool>;
    calls.put_back_own_settings();
    // A crash puts the terminal's own settings back while armed.
    calls.arm_crash_restore();
    calls.disarm_crash_restore();
    {
        calls.window_size()
        } -> std::same_as<TerminalSize>;
    // Input, the signals recorded, output.
    // Waits for key bytes (or the input's end), a recorded signal, or with
    // true the output's reader going away: poll's count of what is ready,
    // 0 once the timeout passed, < 0 with wait_error() when the wait failed.
    {
        calls.wait_ready(number, true)
        } -> std::same_as<int>;
    {
        const_calls.wait_error()
        } -> std::same_as<int>;
    {
        const_calls.input_ready()
        } -> std::same_as<bool>;
    {
        const_calls.signal_ready()
        } -> std::same_as<bool>;
    {
        const_calls.output_gone()
        } -> std::same_as<bool>; // after a wait that watched it
    {
        calls.read_input(buffer, size)
        } -> std::same_as<TransferResult>; // 0: the input's end
    calls.read_signals(bytes);             // appends a byte for each signal recorded since
    {
        calls.write(view)
        } -> std::same_as<TransferResult>;
    calls.wait_writable(); // or for a signal
    calls.drop_typeahead();
    {
        calls.now_ms()
        } -> std::same_as<long long>;
};

} // namespace qvr
