#pragma once
// The Win32 console calls the device makes, behind one interface: the
// real one (windows/console_api_windows.cpp) is all that includes
// <windows.h>, and the device's logic is tested with a fake console on
// every platform.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/win_console/key_events.hpp"

namespace qvr {

// One console input record, as far as the program cares.
struct ConsoleInput {
    enum class Kind : std::uint8_t { key, resize, other };
    Kind kind = Kind::other;
    KeyEvent key{}; // for Kind::key
};

struct WindowSize {
    int cols = 0;
    int rows = 0;
};

// What the program found on the console, to be put back on every way out.
struct SavedConsole {
    std::optional<std::uint32_t> input_mode;
    std::optional<std::uint32_t> output_mode;
    std::optional<unsigned> output_code_page;
};

enum class InputWait : std::uint8_t {
    ready,   // input is waiting
    timeout, // nothing within the timeout
    woken,   // a console control event arrived (see take_control_event)
    failed,  // the input cannot be waited for
};

enum class WriteResult : std::uint8_t {
    written,
    lost,   // nobody reads the output any more (a closed pipe)
    failed, // any other failure
};

class ConsoleApi {
public:
    virtual ~ConsoleApi() = default;

    // The console mode of the standard input or output; none when it is no
    // console (a pipe, a file, NUL).
    virtual std::optional<std::uint32_t> input_mode() = 0;
    virtual std::optional<std::uint32_t> output_mode() = 0;
    virtual bool set_input_mode(std::uint32_t mode) = 0;
    virtual bool set_output_mode(std::uint32_t mode) = 0;
    virtual unsigned output_code_page() = 0;
    virtual bool set_output_code_page(unsigned code_page) = 0;
    // The visible window of the output's screen buffer.
    virtual std::optional<WindowSize> window_size() = 0;

    // What a crash or a control event that ends the program puts back
    // before anything else can; disarmed once the device has put it back.
    virtual void arm_restore(const SavedConsole& saved) = 0;
    virtual void disarm_restore() = 0;

    // Waits for input, a control event or timeout_ms milliseconds (-1: no
    // limit).
    virtual InputWait wait_input(int timeout_ms) = 0;
    // Console input: appends the records waiting, if any; false when the
    // console cannot be read.
    virtual bool read_console(std::vector<ConsoleInput>& records) = 0;
    // Piped input: appends the bytes waiting; false at the end of the input.
    virtual bool read_bytes(std::string& bytes) = 0;
    // Drops console input typed ahead.
    virtual void flush_console_input() = 0;
    // The control event (CTRL_*_EVENT) that arrived since the last call.
    virtual std::optional<std::uint32_t> take_control_event() = 0;

    // Writes all of bytes to the standard output, unchanged.
    virtual WriteResult write(std::string_view bytes) = 0;
    // The system's error code (GetLastError) of the last write that failed.
    virtual std::uint32_t write_error() const = 0;
};

// The interface over the real Win32 calls, on the standard input and
// output, in the Windows build only. Installs the console control handler
// and the crash filter that put the console back. Throws SetupError.
std::unique_ptr<ConsoleApi> open_win32_console();

} // namespace qvr
