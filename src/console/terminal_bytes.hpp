#pragma once
// The bytes the painter sends a terminal: the clear and erase sequences,
// cursor moves and characters. Inline, since they are written a cell at a
// time inside the painter's loops.

#include <cstddef>
#include <string>
#include <string_view>

#include "console/utf8.hpp"

namespace qvr::terminal_bytes {

inline constexpr std::string_view clear_screen = "\x1b[H\x1b[2J";
inline constexpr std::string_view erase_line = "\x1b[K";

inline char* write_number(char* p, int n)
{
    if (n >= 10)
        p = write_number(p, n / 10);
    *p++ = static_cast<char>('0' + n % 10);
    return p;
}

// Cursor moves stay inside the 80x25 model, so two digits at most.
inline std::size_t digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : 3; }

// The length of the move that write_move writes for a zero-based place.
inline std::size_t move_length(int row, int col)
{
    std::size_t length = 3; // ESC [ ... H
    if (row > 0 || col > 0)
        length += digits(row + 1);
    if (col > 0)
        length += 1 + digits(col + 1);
    return length;
}

// The cursor move to a zero-based place, its numbers left out where they are 1.
inline char* write_move(char* p, int row, int col)
{
    *p++ = '\x1b';
    *p++ = '[';
    if (row > 0 || col > 0) {
        p = write_number(p, row + 1);
        if (col > 0) {
            *p++ = ';';
            p = write_number(p, col + 1);
        }
    }
    *p++ = 'H';
    return p;
}

// Whether a gap of gap plain cells before column col of row is shorter
// rewritten than jumped by a move.
inline bool rewrite_is_shorter(int gap, int row, int col)
{
    return static_cast<std::size_t>(gap) <= move_length(row, col);
}

// No move is shorter than this: a smaller gap is always rewritten.
inline constexpr int shortest_move = 3;

// Writes a cell's character at p and moves p past it; p is taken by
// reference, as the loops over cells hold it.
inline void write_cell(char32_t ch, char*& p)
{
    if (ch < 0x80)
        *p++ = static_cast<char>(ch);
    else
        p = utf8::encode(ch, p);
}

// write_cell for a single cell appended to a string: a plain character is
// cheaper added than copied from a buffer.
inline void write_cell(char32_t ch, std::string*& out)
{
    if (ch < 0x80)
        *out += static_cast<char>(ch);
    else
        utf8::append(*out, ch);
}

} // namespace qvr::terminal_bytes
