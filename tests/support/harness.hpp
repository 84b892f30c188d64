#pragma once
// Runs the program (or one screen) in-process on a key script and records
// the screen at every point where it waited for a key.

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"
#include "ui/session.hpp"

namespace qvr::test {

// What the screen showed while the program waited.
struct Frame {
    std::array<std::string, 25> rows; // UTF-8, trailing blanks removed
    int col = 1;                      // cursor, counted from 1
    int row = 1;
    // Row r, counted from 1.
    const std::string& line(int r) const { return rows.at(static_cast<std::size_t>(r - 1)); }
    // All 25 rows joined by '\n', for whole-screen comparisons.
    std::string text() const;
};

// One step of the script: the bytes that arrive at one wait for input.
struct Step {
    enum class Kind { keys, idle, signal, interrupt } kind = Kind::keys;
    std::string bytes;
    int signal = 0;
};

Step keys(std::string bytes); // bytes typed at one go
Step idle();                  // nothing arrives for longer than the Esc wait
Step signal(int number);      // a terminating signal (SIGTERM, SIGHUP...)
Step interrupt();             // Ctrl-Break by signal (SIGINT)

// Each text typed and ended with Enter, one step per line.
std::vector<Step> lines(std::initializer_list<std::string_view> texts);
// Appends the steps of b to a.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b);

// A whole screen as Frame::text() gives it: the rows as given, then empty
// rows down to row 25.
std::string screen_of(const std::vector<std::string>& rows);
std::string screen_of(std::initializer_list<std::string_view> rows);

struct Run {
    std::vector<Frame> frames; // one per wait; the last is the screen at the end
    EndReason reason = EndReason::exit_option;
    int status = 0;         // as every platform gives it
    int signal = 0;         // the signal that asked for the end, 0 for none
    std::string transcript; // the plain transcript of the session
    const Frame& last() const { return frames.back(); }
};

// The whole program, from its first screen. When the script runs out, the
// input ends.
Run run_program(const std::vector<Step>& script);
// One screen operation on a fresh session, then the screen it left; the
// keys arrive as typed on a terminal unless the timing says a pipe.
Run run_screen(const std::function<void(Session&)>& screen, const std::vector<Step>& script,
               InputTiming timing = InputTiming::typed);

} // namespace qvr::test
