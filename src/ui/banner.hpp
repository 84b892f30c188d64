#pragma once
// The line of asterisks, the three-line title banner and the fixed-line
// writer shared by the menu, the name search and the information screens.

#include <span>
#include <string_view>

#include "console/console.hpp"

namespace qvr {

inline constexpr std::string_view bar = "***************************";
inline constexpr std::string_view banner_indent = "               ";

// Writes 15 blanks and bar, the 42-character title line, and 15 blanks and
// bar, each followed by a line end.
inline void title_banner(Console& console, std::string_view title)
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

// Writes each line followed by a line end.
inline void write_lines(Console& console, std::span<const std::string_view> lines)
{
    for (std::string_view line : lines) {
        console.write(line);
        console.endline();
    }
}

} // namespace qvr
