#pragma once
// The console modes the program runs in, computed from the modes it found
// (which it puts back when it ends).

#include <cstdint>

namespace qvr {

// Input: every key as a key event, window size changes as events; no line
// editing, no echo, and Ctrl-C as a key rather than a signal. Mouse and
// terminal-sequence input are off (keys come as events); quick edit and
// insert mode stay as the user set them, so text on the screen can still
// be selected and copied.
std::uint32_t raw_input_mode(std::uint32_t saved);

// Output: terminal sequences interpreted, and a line feed that only feeds
// the line, with the cursor waiting at the end of a full line instead of
// wrapping at once, as on a terminal.
std::uint32_t vt_output_mode(std::uint32_t saved);

// For a console that refuses DISABLE_NEWLINE_AUTO_RETURN (hosts before
// Windows 10 1809): the rest of vt_output_mode. The painter ends its lines
// with CR LF, so only writing the bottom-right cell differs.
std::uint32_t vt_output_mode_without_delayed_wrap(std::uint32_t saved);

} // namespace qvr
