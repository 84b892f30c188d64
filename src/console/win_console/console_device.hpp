#pragma once
// The device on a Windows console: key events from a console input (or
// plain bytes from a pipe) and the screen drawn with terminal sequences on
// a console output (or a plain transcript when the output is no console).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/display.hpp"
#include "console/system.hpp"
#include "console/win_console/console_api.hpp"
#include "console/win_console/key_events.hpp"

namespace qvr {

class ConsoleDevice final : public SystemDevice {
public:
    explicit ConsoleDevice(std::unique_ptr<ConsoleApi> api);
    ~ConsoleDevice() override;
    ConsoleDevice(const ConsoleDevice&) = delete;
    ConsoleDevice& operator=(const ConsoleDevice&) = delete;

    void present(Screen& screen) override;
    WaitResult wait(std::string& bytes, int timeout_ms) override;
    bool gives_keys() const override { return console_input_; }
    WaitResult wait_keys(std::vector<Key>& keys) override;
    void drop_typeahead() override;
    int terminate_code() const override { return terminate_code_; }
    InputTiming input_timing() const override { return console_input_ ? InputTiming::typed : InputTiming::none; }

    bool shows_screen() const override { return painted_; }
    bool takes_transcript() const override { return !painted_; }
    void on_transcript(std::string_view text) override;

    void close(const ProgramEnd& end, const Screen& screen) override;
    ProgramEnd final_end(const ProgramEnd& end) const override;

private:
    void enter_console_modes();
    void restore();
    void follow_window_size();
    void flush();
    void send(std::string_view bytes);
    // Acts on what a wait gave other than input; nullopt: go on waiting.
    std::optional<WaitResult> ending_wait(InputWait state);
    void take_records(std::vector<Key>& keys);

    std::unique_ptr<ConsoleApi> api_;
    SavedConsole saved_;
    bool console_input_ = false;
    bool painted_ = false; // the output is a console that interprets terminal sequences
    bool restored_ = true;
    std::unique_ptr<Display> display_;
    WindowSize window_{};
    KeyEventTranslator translator_;
    std::vector<ConsoleInput> records_;
    Screen* screen_ = nullptr;
    std::string pending_out_;
    bool output_gone_ = false;
    std::optional<std::uint32_t> write_error_; // set when a write failed, not when the reader went away
    int terminate_code_ = 0;
};

} // namespace qvr
