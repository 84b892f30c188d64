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
// bar, each followed by a line end. The writer is the console, or a fixed
// screen built when the program is.
template <class Writer> constexpr void title_banner(Writer& console, std::string_view title)
{
    console.write(banner_indent);
    console.writeline(bar);
    console.writeline(title);
    console.write(banner_indent);
    console.writeline(bar);
}

// Writes each line followed by a line end.
template <class Writer> constexpr void write_lines(Writer& console, std::span<const std::string_view> lines)
{
    for (std::string_view line : lines)
        console.writeline(line);
}

} // namespace qvr
