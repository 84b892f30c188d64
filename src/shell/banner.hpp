#pragma once
// The line of asterisks and the three-line title banner shared by the menu,
// the name search and the information screens.

#include <string_view>

#include "console/console.hpp"

namespace qvr {

inline constexpr std::string_view bar = "***************************";
inline constexpr std::string_view banner_indent = "               ";

// Writes 15 blanks and bar, the 42-character title line, and 15 blanks and
// bar, each followed by a line end.
inline void titlebanner(Console& console, std::string_view title)
{
    console.write(banner_indent);
    console.write(bar);
    console.endline();
    console.write(title);
    console.endline();
    console.write(banner_indent);
    console.write(bar);
    console.endline();
}

} // namespace qvr
