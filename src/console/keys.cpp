#include "console/keys.hpp"

#include "console/char_width.hpp"

namespace qvr {

namespace {

constexpr Key key(KeyKind kind, char32_t ch = 0) { return Key{kind, ch}; }

Key control_key(unsigned char byte)
{
    switch (byte) {
    case 0x01: return key(KeyKind::clear_line); // Ctrl-A
    case 0x03: return key(KeyKind::ctrl_break); // Ctrl-C
    case 0x04: return key(KeyKind::copy_char);  // Ctrl-D
    case 0x06: return key(KeyKind::copy_rest);  // Ctrl-F
    case 0x08:                                  // Ctrl-H, Backspace on some terminals
    case 0x13:                                  // Ctrl-S
    case 0x7F: return key(KeyKind::backspace);
    default: return key(KeyKind::ignored);
    }
}

} // namespace

int KeyDecoder::push(unsigned char byte, Key out[2])
{
    // The common key first: printable ASCII with nothing open, as ground()
    // would take it.
    if (state_ == State::ground && is_printable(static_cast<char>(byte))) {
        after_cr_ = false;
        out[0] = key(KeyKind::character, byte);
        return 1;
    }
    switch (state_) {
    case State::ground: return ground(byte, out);

    case State::escape:
        if (byte == '[') {
            state_ = State::csi;
            return 0;
        }
        if (byte == 'O') {
            state_ = State::ss3;
            return 0;
        }
        if (timing_ == InputTiming::typed && byte >= 0x20 && byte <= 0x7F) { // Alt with a key
            state_ = State::ground;
            out[0] = key(KeyKind::ignored);
            return 1;
        }
        // Esc followed by another control or Esc, or by anything in a pipe:
        // the first was a lone Esc.
        state_ = State::ground;
        out[0] = key(KeyKind::clear_line);
        return 1 + ground(byte, out + 1);

    case State::csi:
    case State::ss3:
        // Parameters and intermediates go on; SS3 takes modifier digits only.
        if (byte >= 0x30 && byte <= 0x3F)
            return 0;
        if (state_ == State::csi && byte >= 0x20 && byte <= 0x2F)
            return 0;
        state_ = State::ground;
        out[0] = key(KeyKind::ignored);
        if (byte >= 0x20 && byte <= 0x7E)
            return 1;                     // the final byte ends the sequence
        return 1 + ground(byte, out + 1); // broken off: the byte counts on its own

    case State::utf8:
        if (byte < low_ || byte > high_) { // not the continuation expected
            state_ = State::ground;
            return ground(byte, out);
        }
        code_ = (code_ << 6) | (byte & 0x3F);
        low_ = continuation_low;
        high_ = continuation_high;
        if (--needed_ > 0)
            return 0;
        state_ = State::ground;
        if (!is_single_cell(code_))
            return 0;
        out[0] = key(KeyKind::character, code_);
        return 1;
    }
    return 0;
}

int KeyDecoder::ground(unsigned char byte, Key out[2])
{
    const bool after_cr = after_cr_;
    after_cr_ = byte == '\r';
    if (byte == '\r') {
        out[0] = key(KeyKind::enter);
        return 1;
    }
    if (byte == '\n') { // LF ends a line too, but CR LF is one line end
        if (after_cr)
            return 0;
        out[0] = key(KeyKind::enter);
        return 1;
    }
    if (byte == 0x1B) {
        state_ = State::escape;
        return 0;
    }
    if (byte < 0x20 || byte == 0x7F) {
        out[0] = control_key(byte);
        return 1;
    }
    if (byte < 0x80) {
        out[0] = key(KeyKind::character, byte);
        return 1;
    }
    // A UTF-8 lead byte sets how many continuation bytes follow and the range
    // of the first, which rules out overlong forms, surrogates and values
    // beyond U+10FFFF.
    low_ = continuation_low;
    high_ = continuation_high;
    if (byte >= 0xC2 && byte <= 0xDF) {
        needed_ = 1;
        code_ = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        needed_ = 2;
        code_ = byte & 0x0F;
        if (byte == 0xE0)
            low_ = 0xA0;
        else if (byte == 0xED)
            high_ = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        needed_ = 3;
        code_ = byte & 0x07;
        if (byte == 0xF0)
            low_ = 0x90;
        else if (byte == 0xF4)
            high_ = 0x8F;
    } else {
        return 0; // stray continuation byte or invalid lead: passed over
    }
    state_ = State::utf8;
    return 0;
}

Key KeyDecoder::expire()
{
    const State was = state_;
    if (was != State::escape && was != State::csi && was != State::ss3)
        return key(KeyKind::none);
    state_ = State::ground;
    return was == State::escape ? key(KeyKind::clear_line) : key(KeyKind::ignored);
}

} // namespace qvr
