#pragma once
// How one row of the terminal is brought to the model's row: the cursor
// moves, the draw on a blank row, the draw of the changed cells and the
// erase, each writing its bytes at a pointer and recording what it drew in
// the ShownRows.

#include "console/shown_rows.hpp"

namespace qvr {

struct PlainRow;

// The terminal's size and the band of the model it shows.
struct View {
    int term_cols = screen_cols;
    int term_rows = screen_rows;
    int cols = screen_cols; // cells of the model the terminal can show
    int rows = screen_rows;
    int top = 0; // the first model row and column shown
    int left = 0;
};

// Where the first cursor move of a row's draw ended, and at which column.
struct FirstMove {
    char* end = nullptr;
    int col = 0;
};

// What a draw on a blank row wrote: its bytes' end, and the row's extent
// and cells not blank once drawn.
struct BlankRowDrawn {
    char* end = nullptr;
    int used = 0;
    int ink = 0;
};

class RowDrawing {
public:
    // Held here rather than referred to: the row loops read it after
    // every byte they write.
    View view;

    // Writes at p the bytes that take the cursor to row, col (rewriting a
    // small gap of the row's cells where that is shorter) and returns the
    // end of what it wrote.
    char* move_to(char* p, TerminalCursor& cur, const char32_t* row_cells, int row, int col) const;
    // Writes at p the bytes that bring row r of the state to the model's
    // cells and returns their end; first_move learns where the first cursor
    // move ended.
    char* draw_row(const char32_t* model, int model_used, ShownRows& state, int r, char* p,
                   FirstMove* first_move) const;
    // draw_row for a row whose only change since the last paint lies in
    // cell c. Inline: it is most of the work on a typed key.
    char* draw_cell(const char32_t* model, ShownRows& state, int r, int c, char* p) const
    {
        if (c < 0 || c >= view.cols || model[c] == state.cells[r][c])
            return p;
        // One cell differs, so no erase to the end of the line is shorter.
        p = move_to(p, state.cursor, model, r, c);
        return state.set_cell(model, r, c, p, view.term_cols);
    }
    // The bytes that draw the model's cells up to model_end on a blank
    // row, the cells left to the caller.
    BlankRowDrawn write_on_blank(const char32_t* model, int model_end, TerminalCursor& cur, int r, char* p,
                                 FirstMove* first_move) const;

private:
    // draw_row for a row that differs from what the state shows, cells up
    // to model_end.
    char* draw_changes(const char32_t* model, int model_end, ShownRows& state, int r, char* p,
                       FirstMove* first_move) const;
    // draw_row for a model row that is blank where the state's is not.
    char* erase_row(ShownRows& state, int r, char* p, const char32_t* model) const;
    // draw_row for a row the state shows blank: the model's cells up to
    // model_end, drawn without comparing.
    char* draw_on_blank(const char32_t* model, int model_end, ShownRows& state, int r, char* p,
                        FirstMove* first_move) const;
    // write_on_blank for a row of plain ASCII read whole.
    BlankRowDrawn write_plain_on_blank(const PlainRow& row, const char32_t* model, int model_end, TerminalCursor& cur,
                                       int r, char* p, FirstMove* first_move) const;
};

} // namespace qvr
