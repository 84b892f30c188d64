#pragma once
// What the console needs of the outside world: a place to show the screen
// and a source of key bytes. The real terminal and the test harness are the
// two implementations.

#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"

namespace qvr {

class Screen;

enum class WaitResult {
    data,      // bytes were appended
    timeout,   // nothing arrived within the timeout
    end,       // the input has ended (closed pipe, hung-up terminal)
    interrupt, // Ctrl-Break arrived by signal
    terminate, // the system asks the program to end (see terminate_code)
};

class Device {
public:
    virtual ~Device() = default;

    // Called before every wait for input and once more when the program
    // ends: brings what the user sees up to date with the screen model.
    virtual void present(Screen& screen) = 0;
    // Waits for input bytes, at most timeout_ms milliseconds (-1: no limit).
    virtual WaitResult wait(std::string& bytes, int timeout_ms) = 0;
    // A keyboard that gives whole keys (a console's key events) rather than
    // bytes to decode says so once, and is then read by wait_keys, which
    // appends keys; a lone Esc among them needs no waiting.
    virtual bool gives_keys() const { return false; }
    virtual WaitResult wait_keys(std::vector<Key>& /*keys*/) { return WaitResult::end; }
    // Drops keys that were typed ahead and not yet read.
    virtual void drop_typeahead() {}
    // The platform's code (on POSIX the signal) behind the last
    // WaitResult::terminate.
    virtual int terminate_code() const { return 0; }
    // Whether key bytes arrive as typed (a terminal) or with no timing (a pipe).
    virtual InputTiming input_timing() const { return InputTiming::typed; }

    // What the console keeps for this device, asked once at start: the
    // screen model that present() shows, and the plain transcript below. A device that shows one of them only pays for
    // that one.
    virtual bool shows_screen() const { return true; }
    virtual bool takes_transcript() const { return true; }

    // The plain transcript, handed over in pieces before every wait and
    // once at the end: the text written, a form feed for each clear and a
    // line feed for each line end.
    virtual void on_transcript(std::string_view) {}
};

} // namespace qvr
