#pragma once
// The device the program runs on: the keyboard (a terminal in raw mode, or
// plain bytes from a pipe) and the screen (drawn on a terminal, or a plain
// transcript when the output is no terminal), over a set of system calls
// (terminal_calls.hpp). Its job control is in terminal_job_control.hpp, its
// input, output and signals in terminal_input_output.hpp.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.hpp"
#include "console/display.hpp"
#include "console/posix/terminal_calls.hpp"
#include "console/system.hpp"

namespace qvr {

template <TerminalCalls Calls> class BasicTerminal final : public SystemDevice {
public:
    // The calls are made from these arguments.
    template <typename... Args> explicit BasicTerminal(Args&&... args);
    ~BasicTerminal() override { give_back_terminal(); }
    BasicTerminal(const BasicTerminal&) = delete;
    BasicTerminal& operator=(const BasicTerminal&) = delete;

    void present(Screen& screen) override;
    // Throws ProgramEnd (output_failed) once writing the output has failed.
    WaitResult wait(std::string& bytes, int timeout_ms) override;
    void drop_typeahead() override { calls_.drop_typeahead(); }
    int terminate_code() const override { return signal_; }
    InputTiming input_timing() const override { return in_tty_ ? InputTiming::typed : InputTiming::none; }

    // A terminal shows the drawn screen; any other output, the transcript.
    bool shows_screen() const override { return out_tty_; }
    bool takes_transcript() const override { return !out_tty_; }
    void on_transcript(std::string_view text) override;

    void close(const ProgramEnd& end, const Screen& screen) override;
    ProgramEnd final_end(const ProgramEnd& end) const override;

    Calls& calls() { return calls_; }

private:
    // Job control: the terminal is the program's only while its process
    // group is the terminal's foreground group.
    bool claim_terminal(); // false when the program cannot be brought to the foreground
    void take_terminal();
    void give_back_terminal();
    void suspend(int number); // asked to stop: gives the terminal back, stops, then resumes
    void resume();            // continued: takes the terminal back if it may, and repaints it whole

    void read_window_size();
    void flush();
    void send(std::string_view bytes);
    bool take_signals(); // false when a signal ends the wait
    bool hold_signals(); // true when a held signal ends the program
    bool take_held(int number);

    Calls calls_;
    bool in_tty_;
    bool out_tty_;
    bool out_fifo_;
    bool owns_terminal_ = true; // false while in the background
    bool saved_known_ = false;  // the terminal's own settings are known
    bool raw_ = false;
    std::unique_ptr<Display> display_; // chosen once, by whether the output is a terminal
    Screen* screen_ = nullptr;
    std::string pending_out_;
    int signal_ = 0;
    WaitResult signal_result_ = WaitResult::data;
    int lost_output_ = 0;      // non-zero once the output is gone: the signal to end with, or -1
    int write_error_ = 0;      // the error that made a write fail, other than a closed pipe
    std::string held_signals_; // signal numbers read while output waited, not yet acted on
};

template <TerminalCalls Calls>
template <typename... Args>
BasicTerminal<Calls>::BasicTerminal(Args&&... args)
    : calls_(std::forward<Args>(args)...), in_tty_(calls_.input_is_terminal()), out_tty_(calls_.output_is_terminal()),
      out_fifo_(calls_.output_is_pipe()), display_(make_display(out_tty_))
{
    // Room for a whole frame at once, so that the first frame does not grow
    // the buffer as it goes.
    pending_out_.reserve(4096);
    if (in_tty_ || out_tty_)
        owns_terminal_ = claim_terminal();
    if (owns_terminal_)
        take_terminal();
    read_window_size();
}

template <TerminalCalls Calls> void BasicTerminal<Calls>::read_window_size()
{
    if (!out_tty_)
        return;
    // An unknown size is taken as the model's.
    const TerminalSize size = calls_.window_size();
    display_->resize(size.cols, size.rows);
}

} // namespace qvr

#include "console/posix/terminal_input_output.hpp"
#include "console/posix/terminal_job_control.hpp"
