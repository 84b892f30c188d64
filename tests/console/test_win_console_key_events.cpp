// Console key events, as Windows reports them, into the keys the terminal
// decoder gives for the same typing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/win_console/key_events.hpp"
#include "console/win_console/win32_values.hpp"

using qvr::KeyEvent;
using qvr::KeyEventTranslator;
using qvr::KeyKind;
using qvr::KeyRun;
namespace win32 = qvr::win32;

namespace {

// Each case is a list of key events and the text their translation must give. The builders below
// make the events, one translator takes a case's events in order, and each run it returns is
// written as text and joined to the rest before the comparison. The order matters because the
// first half of a surrogate pair has to be remembered until the second arrives. Every case starts
// with a new translator, so no half pair is left over from the one before.
constexpr std::uint32_t ctrl = win32::left_ctrl_pressed;
constexpr std::uint32_t alt = win32::left_alt_pressed;
// Windows reports AltGr as right Alt together with left Ctrl, so a look at the Ctrl bit alone
// would take AltGr typing for a control key.
constexpr std::uint32_t alt_gr = win32::right_alt_pressed | win32::left_ctrl_pressed;
constexpr std::uint16_t vk_up = 0x26;
constexpr std::uint16_t vk_f1 = 0x70;
constexpr std::uint16_t vk_oem_4 = 0xDB; // [ on a US layout

// The values are given by position and must follow the field order of KeyEvent. The fourth is 0 in
// every event built here, so no case depends on it.
KeyEvent down(std::uint16_t vk, char16_t unit, std::uint32_t state = 0, std::uint16_t repeat = 1)
{
    return KeyEvent{true, repeat, vk, 0, unit, state};
}
// A letter key as typed: its virtual key is the capital letter.
KeyEvent letter(char c, std::uint32_t state = 0)
{
    // With Ctrl held the unit is the control code: 'm' is 0x6D, and 0x6D & 0x1F is 0x0D, the same
    // code as Enter. Right Alt in the state means AltGr, which leaves the character as it is.
    const auto unit = static_cast<char16_t>(state & ctrl && !(state & win32::right_alt_pressed) ? (c & 0x1F) : c);
    return down(static_cast<std::uint16_t>(c >= 'a' ? c - 'a' + 'A' : c), unit, state);
}
// A character with no key of its own: pasted, or from an input method.
KeyEvent typed(char16_t unit, std::uint16_t repeat = 1) { return KeyEvent{true, repeat, 0, 0, unit, 0}; }
// Works on a copy and changes only the direction. The character stays in the event, which the Alt
// and keypad case needs: its character arrives on a release.
KeyEvent up(KeyEvent event)
{
    event.key_down = false;
    return event;
}

std::string describe(const KeyRun& run)
{
    // A run of 0 means the event gave no key. It adds nothing to the joined text, and its kind is
    // not looked at.
    if (run.count == 0)
        return "";
    std::string s;
    switch (run.key.kind) {
    case KeyKind::none: s = "<none>"; break;
    case KeyKind::character:
        s += '\'';
        s += std::to_string(static_cast<unsigned>(run.key.ch));
        s += '\'';
        break;
    case KeyKind::enter: s = "<enter>"; break;
    case KeyKind::backspace: s = "<bs>"; break;
    case KeyKind::clear_line: s = "<clear>"; break;
    case KeyKind::copy_char: s = "<copy1>"; break;
    case KeyKind::copy_rest: s = "<copyrest>"; break;
    case KeyKind::ctrl_break: s = "<break>"; break;
    case KeyKind::ignored: s = "<ign>"; break;
    }
    // The suffix tells one run of three, '120'x3, from three runs of one, '120''120''120'.
    if (run.count > 1) {
        s += 'x';
        s += std::to_string(run.count);
    }
    return s;
}

struct Case {
    const char* what;
    std::vector<KeyEvent> events;
    std::string keys; // every event's keys, in order
};

class KeyEventCases : public ::testing::TestWithParam<Case> {};

TEST_P(KeyEventCases, TranslateAsTheTerminalDecoderWould)
{
    const Case& c = GetParam();
    KeyEventTranslator translator;
    std::string keys;
    for (const KeyEvent& event : c.events)
        keys += describe(translator.translate(event));
    EXPECT_EQ(keys, c.keys) << c.what;
}

// A pair is worked out as 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00): 0xD835 with 0xDC00
// gives 0x1D400, which is 119808. Where two high halves come in a row, the second takes the low
// half that follows, so the last low half stands alone and gives nothing.
const Case cases[] = {
    {"letters and their release", {letter('a'), up(letter('a')), letter('Z', win32::shift_pressed)}, "'97''90'"},
    {"a held key repeats", {down('X', 'x', 0, 3), down(vk_up, 0, win32::enhanced_key, 4)}, "'120'x3<ign>x4"},
    {"a repeat count of 0 is one key", {down('X', 'x', 0, 0)}, "'120'"},
    {"Enter, keypad Enter, Ctrl-M and Ctrl-J",
     {down(win32::vk_return, '\r'), down(win32::vk_return, '\r', win32::enhanced_key), letter('m', ctrl),
      letter('j', ctrl)},
     "<enter><enter><enter><enter>"},
    {"Backspace, Ctrl-Backspace, Ctrl-H and Ctrl-S",
     {down(win32::vk_back, 0x08), down(win32::vk_back, 0x7F, ctrl), letter('h', ctrl), letter('s', ctrl)},
     "<bs><bs><bs><bs>"},
    {"Esc at once, with or without its character, and Ctrl-[",
     {down(win32::vk_escape, 0x1B), down(win32::vk_escape, 0), down(vk_oem_4, 0x1B, ctrl)},
     "<clear><clear><clear>"},
    {"Ctrl-A, Ctrl-D, Ctrl-F", {letter('a', ctrl), letter('d', ctrl), letter('f', ctrl)}, "<clear><copy1><copyrest>"},
    {"Ctrl-C as a key, and Ctrl-Break once however long it is held",
     {letter('c', ctrl), down(win32::vk_cancel, 0, ctrl, 5)},
     "<break><break>"},
    {"other controls are ignored, as from a terminal",
     {down(0x09, '\t'), letter('b', ctrl), letter('z', ctrl)},
     "<ign><ign><ign>"},
    {"cursor and function keys", {down(vk_up, 0, win32::enhanced_key), down(vk_f1, 0)}, "<ign><ign>"},
    {"modifier keys alone give nothing",
     {down(win32::vk_shift, 0, win32::shift_pressed), down(win32::vk_control, 0, ctrl), down(win32::vk_menu, 0, alt),
      down(win32::vk_capital, 0), down(win32::vk_lwin, 0), down(win32::vk_rmenu, 0)},
     ""},
    {"Alt with any key is one ignored key",
     {letter('x', alt), letter('a', ctrl | alt), down(win32::vk_return, '\r', alt), down(win32::vk_back, 0x08, alt),
      down(vk_f1, 0, alt)},
     "<ign><ign><ign><ign><ign>"},
    {"AltGr types the character of the layout", {down('Q', '@', alt_gr), down('E', u'\u20AC', alt_gr)}, "'64''8364'"},
    {"characters beyond ASCII", {typed(u'\u00E9'), typed(u'\u0416'), typed(u'\u20AC')}, "'233''1046''8364'"},
    {"characters not drawn in one cell are passed over",
     {typed(u'\u0085'), typed(u'\u0301'), typed(u'\u4E2D'), typed(u'\uE000'), typed('a')},
     "'97'"},
    {"Alt and the keypad: the character comes with the release of Alt",
     {down(0x62, 0, alt), up(down(0x62, 0, alt)), up(down(win32::vk_menu, u'\u00E9'))},
     "<ign>'233'"},
    {"a surrogate pair is one character", {typed(0xD835), typed(0xDC00)}, "'119808'"},
    {"releases between the halves keep the pair",
     {typed(0xD835), up(typed(0xD835)), typed(0xDC00), up(typed(0xDC00))},
     "'119808'"},
    {"a held pair repeats", {typed(0xD835), typed(0xDC00, 2)}, "'119808'x2"},
    {"a wide character beyond the BMP is passed over", {typed(0xD83D), typed(0xDE00)}, ""},
    {"a lone low surrogate is passed over", {typed(0xDC00), typed('a')}, "'97'"},
    {"a key between the halves drops the high one", {typed(0xD835), typed('a'), typed(0xDC00)}, "'97'"},
    {"a second high surrogate replaces the first", {typed(0xD835), typed(0xD83D), typed(0xDE00), typed(0xDC00)}, ""},
    {"a high surrogate then Enter", {typed(0xD835), down(win32::vk_return, '\r'), typed(0xDC00)}, "<enter>"},
};

// The test names number the cases by their place in the table, so a case put in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(WindowsKeys, KeyEventCases, ::testing::ValuesIn(cases));

} // namespace
