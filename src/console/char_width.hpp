#pragma once
// Which characters a terminal draws in exactly one cell.

namespace qvr {

// True for a printable character that terminals draw in one cell. False for
// controls (C0, DEL, C1), surrogates, unassigned and private-use code points,
// combining and other zero-width characters, and wide (East Asian wide or
// fullwidth, emoji presentation) characters.
bool is_single_cell(char32_t ch);

} // namespace qvr
