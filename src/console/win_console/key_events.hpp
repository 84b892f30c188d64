#pragma once
// Turns console key events (what ReadConsoleInputW reports) into the keys
// the POSIX decoder gives for the same typing.

#include <cstdint>

#include "console/keys.hpp"

namespace qvr {

// The fields of a Win32 KEY_EVENT_RECORD, without <windows.h>.
struct KeyEvent {
    bool key_down = true;
    std::uint16_t repeat_count = 1;
    std::uint16_t virtual_key = 0;
    std::uint16_t scan_code = 0;
    char16_t unit = 0;               // UTF-16 code unit; 0 for keys with no character
    std::uint32_t control_state = 0; // win32::*_pressed, *_on, enhanced_key
};

// One event's worth of keys: key, count times over (a held key's repeats).
struct KeyRun {
    Key key;
    int count = 0; // 0: the event gives no key
};

class KeyEventTranslator {
public:
    // Key-up events give nothing, except the character of an Alt+numpad
    // entry, which comes with the release of Alt. Modifier keys on their own
    // give nothing; cursor, function and Alt combinations give one ignored
    // key. A high surrogate is held until its low surrogate arrives.
    KeyRun translate(const KeyEvent& event);

private:
    KeyRun character(char16_t unit, char16_t high, int count);

    char16_t high_surrogate_ = 0;
};

} // namespace qvr
