#pragma once
// The two three-line boxes a lookup ends in: "Found Info:" above a card,
// "No Info Found!" when nothing matched.

#include <string_view>

#include "console/console.hpp"

namespace qvr {

inline constexpr std::string_view found_info = "* Found Info:              *";
// Two characters wider than bar: its closing asterisk stands out on purpose.
inline constexpr std::string_view noinfo = "* No Info Found!            *";

// Each box is written from the cursor as three lines and an empty fourth,
// leaving the cursor at column 1 of the row after that.
void found_info_box(Console& console);
void no_info_box(Console& console);

} // namespace qvr
