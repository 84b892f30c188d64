#pragma once
// A row of the screen model read as bytes, for the painter: every screen of
// the program writes plain ASCII, and such a row goes to the terminal as the
// bytes it holds, with only its long runs of blanks jumped by a move.

#include <cstddef>
#include <cstdint>

#include "console/screen.hpp"

namespace qvr {

// One bit a cell of a row, cell c at bit c.
__extension__ using CellMask = unsigned __int128;

struct PlainRow {
    // The cells as bytes; only meaningful where plain is true.
    char bytes[screen_cols];
    // The cells that are blanks.
    CellMask blanks = 0;
    // Every cell is below 0x80.
    bool plain = false;
};

// Copies the leading plain ASCII of the count bytes into cells, as far as
// the first byte that is not; returns how many, and sets changed when a
// cell then holds another character than before.
std::size_t copy_plain_text(const char* bytes, std::size_t count, char32_t* cells, bool& changed);
std::size_t copy_plain_text_portable(const char* bytes, std::size_t count, char32_t* cells, bool& changed);

// Blanks count cells, at most a row's, by one copy of a blank row, which
// moves whole words where a loop would store each cell.
void blank_run(char32_t* cells, std::size_t count);

// Reads the screen_cols cells at cells.
PlainRow read_plain_row(const char32_t* cells);
// The same without vector instructions, on any machine.
PlainRow read_plain_row_portable(const char32_t* cells);

inline int lowest_bit(CellMask mask)
{
    const auto low = static_cast<std::uint64_t>(mask);
    return low != 0 ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(mask >> 64));
}

inline int highest_bit(CellMask mask)
{
    const auto high = static_cast<std::uint64_t>(mask >> 64);
    return high != 0 ? 127 - __builtin_clzll(high) : 63 - __builtin_clzll(static_cast<std::uint64_t>(mask));
}

// Counted in the word itself: the x86-64 baseline has no instruction for
// it, and the library's portable count takes a longer way.
inline int bit_count(std::uint64_t bits)
{
    bits -= (bits >> 1) & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

inline int bit_count(CellMask mask)
{
    return bit_count(static_cast<std::uint64_t>(mask)) + bit_count(static_cast<std::uint64_t>(mask >> 64));
}

// Bits first..end-1.
inline CellMask cell_range(int first, int end)
{
    const auto below = [](int n) { return n >= 128 ? ~CellMask{0} : (CellMask{1} << n) - 1; };
    return below(end) & ~below(first);
}

} // namespace qvr
