#pragma once
// The device the program runs on: the keyboard (a terminal in raw mode, or
// plain bytes from a pipe) and the screen (drawn on a terminal, or a plain
// transcript when the output is no terminal).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <termios.h>

#include "console/console.hpp"
#include "console/display.hpp"
#include "console/system.hpp"

namespace qvr {

// Every signal a Terminal installs a handler for, so that a test can put
// the handlers back as they were.
std::vector<int> terminal_signals();

class Terminal final : public SystemDevice {
public:
    Terminal(int in_fd, int out_fd);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void present(Screen& screen) override;
    // Throws ProgramEnd (output_failed) once writing the output has failed.
    WaitResult wait(std::string& bytes, int timeout_ms) override;
    void drop_typeahead() override;
    int terminate_code() const override { return signal_; }
    InputTiming input_timing() const override { return in_tty_ ? InputTiming::typed : InputTiming::none; }

    // A terminal shows the drawn screen; any other output, the transcript.
    bool shows_screen() const override { return out_tty_; }
    bool takes_transcript() const override { return !out_tty_; }
    void on_transcript(std::string_view text) override;

    void close(const ProgramEnd& end, const Screen& screen) override;
    ProgramEnd final_end(const ProgramEnd& end) const override;

private:
    // Job control: the terminal is the program's only while its process
    // group is the terminal's foreground group.
    bool in_foreground() const;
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

    int in_fd_;
    int out_fd_;
    bool in_tty_ = false;
    bool out_tty_ = false;
    bool out_fifo_ = false;
    bool owns_terminal_ = true; // false while in the background
    bool saved_known_ = false;  // saved_ holds the terminal's own settings
    bool raw_ = false;
    termios saved_{};
    termios raw_settings_{};
    std::unique_ptr<Display> display_; // chosen once, by whether the output is a terminal
    Screen* screen_ = nullptr;
    std::string pending_out_;
    int signal_ = 0;
    WaitResult signal_result_ = WaitResult::data;
    int lost_output_ = 0;      // non-zero once the output is gone: the signal to end with, or -1
    int write_error_ = 0;      // the error that made a write fail, other than a closed pipe
    std::string held_signals_; // signal numbers read while output waited, not yet acted on
};

} // namespace qvr
