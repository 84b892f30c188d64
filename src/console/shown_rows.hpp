#pragma once
// What the terminal shows, as the painter has drawn it: each row's cells,
// how far its characters reach, how many are not blank, and where the
// terminal's cursor stands. Every drawn cell is recorded by set_cells.

#include <algorithm>
#include <array>
#include <cstdint>

#include "console/plain_row.hpp"
#include "console/screen.hpp"
#include "console/terminal_bytes.hpp"

namespace qvr {

struct TerminalCursor {
    int row = 0;
    int col = 0;
    bool known = false;

    // After characters were drawn up to drawn_end. Terminals hold the
    // cursor on their last column until the next character; after that its
    // place is only known again after a move.
    void stand_after(int drawn_end, int term_cols)
    {
        col = drawn_end;
        if (drawn_end == term_cols)
            known = false;
    }
};

struct ShownRows {
    std::array<std::array<char32_t, screen_cols>, screen_rows> cells;
    // Every cell of a row from this column on is blank.
    std::array<std::uint8_t, screen_rows> used{};
    // The cells of a row that are not blank.
    std::array<std::uint8_t, screen_rows> ink{};
    TerminalCursor cursor;

    void blank_row(int r)
    {
        // A row with nothing drawn is blank already: most rows of a first
        // paint.
        if (used[r] == 0)
            return;
        blank_run(cells[r].data(), used[r]);
        used[r] = 0;
        ink[r] = 0;
    }
    // What a terminal shows right after the clear sequence.
    void clear()
    {
        for (int r = 0; r < screen_rows; ++r)
            blank_row(r);
        cursor = TerminalCursor{0, 0, true};
    }

    // A row drawn on a blank one: its first used cells as the model has them.
    void take_row(int r, const char32_t* model, int row_used, int row_ink)
    {
        std::copy_n(model, row_used, cells[r].begin());
        used[r] = static_cast<std::uint8_t>(row_used);
        ink[r] = static_cast<std::uint8_t>(row_ink);
    }

    // Writes at p (a char pointer, returned past the bytes, or a string
    // pointer that they are appended to) the model's cells of row r from c
    // on, with the cursor standing at c, for as long as more(next cell)
    // holds, and records them shown. The cursor stands after the last cell
    // drawn.
    template <class Out, class More> Out set_cells(const char32_t* model, int r, int c, Out p, int term_cols, More more)
    {
        char32_t* shown = cells[r].data();
        // Counted aside: the bytes written through p may alias the row's counts.
        int ink_change = 0;
        do {
            const char32_t ch = model[c];
            terminal_bytes::write_cell(ch, p);
            ink_change += static_cast<int>(ch != U' ') - static_cast<int>(shown[c] != U' ');
            shown[c] = ch;
            ++c;
        } while (more(c));
        ink[r] = static_cast<std::uint8_t>(ink[r] + ink_change);
        used[r] = std::max(used[r], static_cast<std::uint8_t>(c));
        cursor.stand_after(c, term_cols);
        return p;
    }
    // set_cells for the one cell c.
    template <class Out> Out set_cell(const char32_t* model, int r, int c, Out p, int term_cols)
    {
        return set_cells(model, r, c, p, term_cols, [](int) { return false; });
    }
};

} // namespace qvr
