#pragma once
// The device the program runs on: the keyboard (a terminal in raw mode, or
// plain bytes from a pipe) and the screen (drawn on a terminal, or a plain
// transcript when the output is no terminal).

#include <memory>
#include <string>
#include <string_view>

#include <termios.h>

#include "console/console.hpp"
#include "console/display.hpp"
#include "console/system.hpp"

namespace qvr {

class Terminal final : public SystemDevice {
public:
    Terminal(int in_fd, int out_fd);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void present(const Screen& screen) override;
    WaitResult wait(std::string& bytes, int timeout_ms) override;
    void drop_typeahead() override;
    int terminate_code() const override { return signal_; }
    InputTiming input_timing() const override { return in_tty_ ? InputTiming::typed : InputTiming::none; }

    // A terminal shows the drawn screen; any other output, the transcript.
    bool shows_screen() const override { return out_tty_; }
    bool takes_transcript() const override { return !out_tty_; }
    void on_transcript(std::string_view text) override;

    void close(const ProgramEnd& end, const Screen& screen) override;

private:
    void enter_raw_mode();
    void read_window_size();
    void flush();
    void send(std::string_view bytes);
    bool take_signals(); // false when a signal ends the wait
    bool hold_signals(); // true when a held signal ends the program

    int in_fd_;
    int out_fd_;
    bool in_tty_ = false;
    bool out_tty_ = false;
    bool out_fifo_ = false;
    bool raw_ = false;
    termios saved_{};
    std::unique_ptr<Display> display_; // chosen once, by whether the output is a terminal
    const Screen* screen_ = nullptr;
    std::string pending_out_;
    int signal_ = 0;
    WaitResult signal_result_ = WaitResult::data;
    int lost_output_ = 0;      // non-zero once the output is gone: the signal to end with, or -1
    std::string held_signals_; // signal numbers read while output waited, not yet acted on
};

} // namespace qvr
