#pragma once
// Turns the bytes a keyboard (terminal or pipe) sends into keys: escape
// sequences become one ignored key, UTF-8 is validated, and a lone Esc is
// told apart from the start of a sequence by a short wait on a terminal, by
// the next byte alone in a pipe.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qvr {

enum class KeyKind : std::uint8_t {
    none,
    character, // a printable character drawn in one cell
    enter,
    backspace,  // Backspace (0x7f or 0x08) and Ctrl-S
    clear_line, // a lone Esc and Ctrl-A
    copy_char,  // Ctrl-D
    copy_rest,  // Ctrl-F
    ctrl_break, // Ctrl-C
    ignored,    // control keys, cursor and function keys, Alt combinations
};

struct Key {
    KeyKind kind = KeyKind::none;
    char32_t ch = 0;
};

// How long a lone Esc waits for the rest of a sequence.
inline constexpr int escape_wait_ms = 50;

// Whether the bytes arrive as typed. On a terminal, Esc and a key at once are
// Alt with that key; a pipe has no timing and no Alt key, so there Esc starts
// a sequence only when `[` or `O` follows.
enum class InputTiming : std::uint8_t { typed, none };

class KeyDecoder {
public:
    explicit KeyDecoder(InputTiming timing = InputTiming::typed) : timing_(timing) {}
    InputTiming timing() const { return timing_; }
    // Feeds one byte; up to two finished keys are stored in out and their
    // number returned.
    int push(unsigned char byte, Key out[2]);
    // How many of the leading bytes are printable ASCII, each of which push()
    // would turn into the character key of that byte: none while a sequence
    // or a character is open. The decoder then stands as if they had been
    // pushed, so the caller takes them as those keys without pushing them.
    std::size_t take_printable(std::string_view bytes)
    {
        if (state_ != State::ground)
            return 0;
        std::size_t n = 0;
        while (n < bytes.size() && is_printable(bytes[n]))
            ++n;
        if (n != 0)
            after_cr_ = false;
        return n;
    }
    // True while an Esc or escape sequence waits for more bytes; the caller
    // then waits at most escape_wait_ms before calling expire().
    bool waiting() const { return state_ == State::escape || state_ == State::csi || state_ == State::ss3; }
    // The short wait passed with nothing more: a lone Esc clears the line,
    // an unfinished sequence is dropped.
    Key expire();

private:
    enum class State : std::uint8_t { ground, escape, csi, ss3, utf8 };

    int ground(unsigned char byte, Key out[2]);
    static bool is_printable(char byte)
    {
        const auto b = static_cast<unsigned char>(byte);
        return b >= 0x20 && b < 0x7F;
    }

    InputTiming timing_;
    State state_ = State::ground;
    bool after_cr_ = false;
    char32_t code_ = 0;
    // The range of a continuation byte, narrowed for some first ones.
    static constexpr unsigned char continuation_low = 0x80;
    static constexpr unsigned char continuation_high = 0xBF;
    int needed_ = 0; // continuation bytes still to come
    unsigned char low_ = continuation_low;
    unsigned char high_ = continuation_high; // range of the next continuation byte
};

} // namespace qvr
