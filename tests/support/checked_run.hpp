#pragma once
// Runs the whole program in-process on arbitrary key bytes and checks what
// must hold whatever is typed: the cursor stays on the 80x25 screen, every
// cell holds one printable single-cell character, the terminal painted from
// the model shows the model, the transcript carries no control bytes, and
// the program ends when its input ends, with status 0, 1 or 255.
//
// Used by the libFuzzer target and by the test suite, which replays the
// seed corpus and every kept crash input.
//
// An input starts with two setup bytes, then the key bytes:
//   byte 0, bits 0-1  how the keys arrive: all at once, a line per wait,
//                     a byte per wait, or chunks of varying size
//           bits 2-3  whether a wait for the rest of an escape sequence
//                     times out: never, always, or now and then
//           bits 4-5  how the run ends once the keys run out: the input
//                     ends, SIGTERM, SIGHUP, or Ctrl-Break by signal
//           bit  6    the window is resized now and then
//   byte 1            the window size, from a table
// Inputs shorter than two bytes run with both setup bytes zero.

#include <array>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/program.hpp"
#include "console/char_width.hpp"
#include "console/console.hpp"
#include "console/painter.hpp"
#include "console/screen.hpp"
#include "console/utf8.hpp"
#include "support/terminal_check.hpp"
#include "support/vt_model.hpp"

namespace qvr::fuzz {

struct CheckFailed {
    std::string what;
};

struct WindowSize {
    int cols;
    int rows;
};

// Sizes around the edges the painter must handle: the model's own, the
// common 80x24, larger, narrower, a single row or column.
inline constexpr WindowSize window_sizes[] = {
    {80, 25}, {80, 24}, {132, 43}, {40, 12}, {79, 25}, {80, 1},  {1, 25},   {1, 1},
    {81, 26}, {20, 5},  {80, 2},   {2, 25},  {60, 25}, {80, 10}, {100, 25}, {80, 50},
};

enum class Arrival : std::uint8_t { all_at_once, line_per_wait, byte_per_wait, varying };
enum class EscapeWait : std::uint8_t { never_times_out, always_times_out, sometimes };
enum class Ending : std::uint8_t { input_ends, sigterm, sighup, interrupt };

struct Setup {
    Arrival arrival = Arrival::all_at_once;
    EscapeWait escape = EscapeWait::never_times_out;
    Ending ending = Ending::input_ends;
    bool resizes = false;
    WindowSize window = window_sizes[0];
};

inline Setup setup_from(std::uint8_t flags, std::uint8_t size)
{
    Setup s;
    s.arrival = static_cast<Arrival>(flags & 3);
    const int escape = (flags >> 2) & 3;
    s.escape = static_cast<EscapeWait>(escape == 3 ? 2 : escape);
    s.ending = static_cast<Ending>((flags >> 4) & 3);
    s.resizes = (flags & 0x40) != 0;
    s.window = window_sizes[size % std::size(window_sizes)];
    return s;
}

inline std::string code_point(char32_t ch)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string hex;
    for (auto v = static_cast<std::uint32_t>(ch); v != 0 || hex.size() < 4; v >>= 4)
        hex.insert(hex.begin(), digits[v & 0xF]);
    return "U+" + hex;
}

// A strict UTF-8 reader: returns false on anything malformed, and on any
// character a terminal would not draw in exactly one cell.
inline bool printable_utf8(std::string_view text, std::string& why)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t ch = 0;
        std::size_t extra = 0;
        if (lead < 0x80) {
            ch = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            ch = lead & 0x1Fu;
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            ch = lead & 0x0Fu;
            extra = 2;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            ch = lead & 0x07u;
            extra = 3;
        } else {
            why = "bad UTF-8 lead byte " + std::to_string(lead);
            return false;
        }
        if (i + extra >= text.size()) {
            why = "UTF-8 cut short";
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80) {
                why = "bad UTF-8 continuation";
                return false;
            }
            ch = (ch << 6) | (cont & 0x3Fu);
        }
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (ch < least[extra]) {
            why = "overlong UTF-8";
            return false;
        }
        if (!is_single_cell(ch)) {
            why = "character " + code_point(ch) + ", which takes no single cell";
            return false;
        }
        i += extra + 1;
    }
    return true;
}

class CheckedDevice final : public Device {
public:
    CheckedDevice(std::span<const std::uint8_t> keys, const Setup& setup)
        : keys_(keys), setup_(setup), term_(setup.window.cols, setup.window.rows)
    {
        painter_.resize(setup.window.cols, setup.window.rows);
        random_ = 0x9E3779B9u ^ static_cast<std::uint32_t>(keys.size());
    }

    void present(Screen& screen) override
    {
        check_screen(screen);
        if (setup_.resizes && next_random() % 7 == 0)
            resize(window_sizes[next_random() % std::size(window_sizes)]);
        std::string out;
        painter_.paint(screen, out);
        if (!term_.feed(out))
            fail("the painter sent what a terminal would not take: " + term_.error());
        check_terminal(screen);
    }

    WaitResult wait(std::string& bytes, int timeout_ms) override
    {
        if (ended_)
            fail("waited again after the input had ended");
        if (timeout_ms >= 0) {
            // Only the rest of an escape sequence is waited for with a limit,
            // and the decoder must give up after one such wait.
            if (++timed_waits_in_a_row_ > 1)
                fail("a second timed wait with no key in between");
            if (pos_ == keys_.size() || times_out())
                return WaitResult::timeout;
        } else {
            timed_waits_in_a_row_ = 0;
        }
        if (pos_ < keys_.size()) {
            timed_waits_in_a_row_ = 0;
            const std::size_t n = chunk_length();
            bytes.append(reinterpret_cast<const char*>(keys_.data() + pos_), n);
            pos_ += n;
            return WaitResult::data;
        }
        ended_ = true;
        switch (setup_.ending) {
        case Ending::input_ends: return WaitResult::end;
        case Ending::sigterm: signal_ = SIGTERM; return WaitResult::terminate;
        case Ending::sighup: signal_ = SIGHUP; return WaitResult::terminate;
        case Ending::interrupt: return WaitResult::interrupt;
        }
        return WaitResult::end;
    }

    int terminate_code() const override { return signal_; }

    void on_transcript(std::string_view text) override
    {
        // Between the form feeds of clears and the line feeds of line ends
        // the transcript is printable text.
        std::string why;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find_first_of("\f\n", start), text.size());
            if (!printable_utf8(text.substr(start, end - start), why))
                fail("the transcript got " + why);
            start = end + 1;
        }
        transcript_ += text;
        // The transcript is only kept to look at its end.
        if (transcript_.size() > 4096)
            transcript_.erase(0, transcript_.size() - 64);
    }

    bool ended() const { return ended_; }
    const std::string& transcript() const { return transcript_; }

    [[noreturn]] static void fail(std::string what) { throw CheckFailed{std::move(what)}; }

private:
    std::uint32_t next_random()
    {
        random_ = random_ * 1664525u + 1013904223u;
        return random_ >> 8;
    }

    bool times_out()
    {
        switch (setup_.escape) {
        case EscapeWait::never_times_out: return false;
        case EscapeWait::always_times_out: return true;
        case EscapeWait::sometimes: return (next_random() & 1) != 0;
        }
        return false;
    }

    std::size_t chunk_length()
    {
        const std::size_t left = keys_.size() - pos_;
        switch (setup_.arrival) {
        case Arrival::all_at_once: return left;
        case Arrival::byte_per_wait: return 1;
        case Arrival::line_per_wait:
            for (std::size_t i = pos_; i < keys_.size(); ++i)
                if (keys_[i] == '\r' || keys_[i] == '\n')
                    return i - pos_ + 1;
            return left;
        case Arrival::varying: return std::min<std::size_t>(left, 1 + next_random() % 64);
        }
        return left;
    }

    // What a terminal shows after a resize is anyone's guess: fill it with
    // marks the painter must clear.
    void resize(WindowSize size)
    {
        term_ = test::VtModel(size.cols, size.rows);
        term_.feed(std::string(static_cast<std::size_t>(size.cols * size.rows - 1), '#'));
        term_.feed("\x1b[H");
        painter_.resize(size.cols, size.rows);
        window_ = size;
    }

    // Rows that did not change since the last wait were checked then.
    void check_screen(Screen& screen)
    {
        if (screen.col() < 0 || screen.col() >= screen_cols || screen.row() < 0 || screen.row() >= screen_rows)
            fail("cursor off the screen at " + std::to_string(screen.col()) + "," + std::to_string(screen.row()));
        for (int r = 0; r < screen_rows; ++r) {
            if (checked_versions_[static_cast<std::size_t>(r)] == screen.version(r) && checked_once_)
                continue;
            checked_versions_[static_cast<std::size_t>(r)] = screen.version(r);
            for (int c = 0; c < screen_cols; ++c)
                if (!is_single_cell(screen.at(c, r)))
                    fail("cell " + std::to_string(c + 1) + "," + std::to_string(r + 1) + " holds " +
                         code_point(screen.at(c, r)));
        }
        checked_once_ = true;
    }

    void check_terminal(Screen& screen) const
    {
        const std::string mismatch = terminal_mismatch(screen, painter_, term_, window_.cols, window_.rows);
        if (!mismatch.empty())
            fail(mismatch);
    }

    std::span<const std::uint8_t> keys_;
    Setup setup_;
    WindowSize window_ = setup_.window;
    Painter painter_;
    test::VtModel term_;
    std::size_t pos_ = 0;
    std::uint32_t random_ = 0;
    std::array<std::uint32_t, screen_rows> checked_versions_{};
    bool checked_once_ = false;
    int timed_waits_in_a_row_ = 0;
    bool ended_ = false;
    int signal_ = 0;
    std::string transcript_;
};

// What the device saw of a run's end.
struct EndingFacts {
    bool ctrl_c_typed = false; // a Ctrl-C byte was in the input
    bool input_ended = false;  // the device reported the input's end (or its ending signal)
    Ending ending = Ending::input_ends;
    std::string_view transcript = {};
};

// Whether the program's ending fits what happened; empty when it does.
inline std::string ending_fault(const ProgramEnd& end, const EndingFacts& facts)
{
    // The ending is judged by what the device knows happened, never by the
    // text: a user may type "^C" too.
    const bool caret_c = facts.transcript.ends_with("^C\n");
    const bool interrupted = facts.input_ended && facts.ending == Ending::interrupt;
    switch (end.reason) {
    case EndReason::exit_option:
        if (facts.input_ended)
            return "Exit after the input had ended";
        break;
    case EndReason::input_ended:
        if (!facts.input_ended || facts.ending != Ending::input_ends)
            return "the input ended while it was still there, or a signal was taken for its end";
        break;
    case EndReason::terminated:
        if (!facts.input_ended)
            return "ended by a signal while input was still there";
        if (facts.ending == Ending::sigterm && end.code != SIGTERM)
            return "SIGTERM did not end the program as SIGTERM";
        if (facts.ending == Ending::sighup && end.code != SIGHUP)
            return "SIGHUP did not end the program as SIGHUP";
        if (facts.ending != Ending::sigterm && facts.ending != Ending::sighup)
            return "ended by a signal that was never sent";
        break;
    case EndReason::ctrl_break_key:
        if (!facts.ctrl_c_typed)
            return "Ctrl-Break by key with no Ctrl-C typed";
        if (!caret_c)
            return "Ctrl-Break ended the program without \"^C\" and a line end";
        break;
    case EndReason::ctrl_break_signal:
        if (!interrupted)
            return "Ctrl-Break by signal that was never sent";
        if (!caret_c)
            return "Ctrl-Break ended the program without \"^C\" and a line end";
        break;
    default: return "an ending this device cannot cause";
    }
    if (interrupted && shared_status(end.reason) != system::ExitStatus::broken_off)
        return "Ctrl-Break by signal did not give status 255";
    return {};
}

// Runs the program on one input; an empty result means every check held.
inline std::string checked_run(std::span<const std::uint8_t> input)
{
    std::uint8_t flags = 0, size = 0;
    if (input.size() >= 2) {
        flags = input[0];
        size = input[1];
        input = input.subspan(2);
    }
    const Setup setup = setup_from(flags, size);
    CheckedDevice device(input, setup);
    Console console(device);
    Program program(console);
    ProgramEnd end;
    try {
        end = program.run();
    } catch (const CheckFailed& failed) {
        return failed.what;
    }

    const std::string_view typed(reinterpret_cast<const char*>(input.data()), input.size());
    return ending_fault(end, EndingFacts{.ctrl_c_typed = typed.find('\x03') != std::string_view::npos,
                                         .input_ended = device.ended(),
                                         .ending = setup.ending,
                                         .transcript = device.transcript()});
}

} // namespace qvr::fuzz
