#include "console/win_console/key_events.hpp"

#include <utility>

#include "console/utf8.hpp"
#include "console/win_console/win32_values.hpp"

namespace qvr {

namespace {

constexpr bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Shift, Ctrl, Alt, the Windows keys and the locks send nothing to a POSIX
// terminal when pressed alone.
constexpr bool is_modifier(std::uint16_t vk)
{
    return vk == win32::vk_shift || vk == win32::vk_control || vk == win32::vk_menu || vk == win32::vk_capital ||
           vk == win32::vk_lwin || vk == win32::vk_rwin || vk == win32::vk_numlock || vk == win32::vk_scroll ||
           (vk >= win32::vk_lshift && vk <= win32::vk_rmenu);
}

// The key the POSIX decoder gives for ch typed on its own, so that both
// platforms share one answer for controls and one width check for
// characters. Only an Esc makes the decoder wait; it is then alone.
Key decoded_alone(char32_t ch)
{
    char bytes[4];
    const char* const end = utf8::encode(ch, bytes);
    KeyDecoder decoder;
    Key out[2];
    Key key;
    for (const char* p = bytes; p != end; ++p) {
        if (decoder.push(static_cast<unsigned char>(*p), out) > 0)
            key = out[0];
    }
    if (decoder.waiting())
        key = decoder.expire();
    return key;
}

KeyRun run_of(Key key, int count) { return key.kind == KeyKind::none ? KeyRun{} : KeyRun{key, count}; }

} // namespace

KeyRun KeyEventTranslator::translate(const KeyEvent& event)
{
    const char16_t high = std::exchange(high_surrogate_, 0);
    const int count = event.repeat_count > 0 ? event.repeat_count : 1;
    if (!event.key_down) {
        if (event.virtual_key == win32::vk_menu && event.unit != 0)
            return character(event.unit, high, 1);
        high_surrogate_ = high; // a key's release does not break a pair
        return {};
    }
    if (event.virtual_key == win32::vk_cancel)
        return {Key{KeyKind::ctrl_break}, 1};
    if (event.unit == 0 && is_modifier(event.virtual_key))
        return {};
    // Alt with any key is one ignored key. Right Alt with Ctrl is AltGr,
    // which types the characters of many layouts.
    const bool alt = (event.control_state & (win32::left_alt_pressed | win32::right_alt_pressed)) != 0;
    const bool ctrl = (event.control_state & (win32::left_ctrl_pressed | win32::right_ctrl_pressed)) != 0;
    const bool control_unit = event.unit < 0x20 || event.unit == 0x7F;
    if (alt && (!ctrl || control_unit))
        return {Key{KeyKind::ignored}, count};
    switch (event.virtual_key) {
    case win32::vk_escape: return {Key{KeyKind::clear_line}, count};
    case win32::vk_back: return {Key{KeyKind::backspace}, count};
    case win32::vk_return: return {Key{KeyKind::enter}, count};
    default: break;
    }
    if (event.unit == 0) // cursor, function and editing keys
        return {Key{KeyKind::ignored}, count};
    return character(event.unit, high, count);
}

KeyRun KeyEventTranslator::character(char16_t unit, char16_t high, int count)
{
    if (is_high_surrogate(unit)) {
        high_surrogate_ = unit;
        return {};
    }
    if (is_low_surrogate(unit)) {
        if (high == 0)
            return {}; // half a pair: passed over like broken UTF-8
        const char32_t ch = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00);
        return run_of(decoded_alone(ch), count);
    }
    return run_of(decoded_alone(unit), count);
}

} // namespace qvr
