#include "console/char_width.hpp"

#include <algorithm>
#include <iterator>

namespace qvr {
namespace {

struct CodePointRange {
    char32_t first;
    char32_t last;
};

#include "console/char_width_table.inc"

constexpr char32_t max_code_point = 0x10FFFF;

// The search below relies on the ranges being sorted, non-empty and apart.
constexpr bool ranges_are_ordered()
{
    for (std::size_t i = 0; i < std::size(table_ranges); ++i) {
        if (table_ranges[i].first > table_ranges[i].last)
            return false;
        if (table_ranges[i].last > max_code_point)
            return false;
        if (i > 0 && table_ranges[i - 1].last + 1 >= table_ranges[i].first)
            return false;
    }
    return true;
}
static_assert(ranges_are_ordered(), "char_width_table.inc must hold sorted, merged ranges");

constexpr bool listed_in_table(char32_t ch)
{
    // The first range that starts after ch; the one before it is the only candidate.
    auto const after =
        std::upper_bound(std::begin(table_ranges), std::end(table_ranges), ch,
                         [](char32_t value, CodePointRange const& range) { return value < range.first; });
    return after != std::begin(table_ranges) && ch <= std::prev(after)->last;
}

constexpr bool single_cell_by_table(char32_t ch) { return listed_in_table(ch) == table_lists_single_cell; }

// Typed text is mostly ASCII and Latin-1, where only the controls and the
// soft hyphen take no cell.
constexpr bool latin1_single_cell(char32_t ch) { return (ch >= 0x20 && ch < 0x7F) || (ch >= 0xA0 && ch != 0xAD); }

constexpr bool latin1_agrees_with_table()
{
    for (char32_t ch = 0; ch < 0x100; ++ch) {
        if (latin1_single_cell(ch) != single_cell_by_table(ch))
            return false;
    }
    return true;
}
static_assert(latin1_agrees_with_table(), "the Latin-1 shortcut must give the table's answers");

} // namespace

bool is_single_cell(char32_t ch)
{
    if (ch < 0x100)
        return latin1_single_cell(ch);
    if (ch > max_code_point)
        return false;
    return single_cell_by_table(ch);
}

} // namespace qvr
