#pragma once
// The 80x25 character screen and its cursor. Every screen of the program
// draws here; the terminal (or a test) shows what this model holds.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvr {

inline constexpr int screen_cols = 80;
inline constexpr int screen_rows = 25;

class Screen {
public:
    Screen();

    // Blanks every cell; the cursor goes to column 1, row 1.
    void clear();
    // Places the cursor; col and row count from 1 and are clamped to the screen.
    void move(int col, int row);
    // Writes UTF-8 text at the cursor, one cell per character. A character in
    // the last column moves the cursor at once to column 1 of the next row;
    // leaving the last row scrolls the screen up one row.
    void write(std::string_view utf8);
    void put(char32_t ch);
    // Cursor to column 1 of the next row, scrolling at the bottom.
    void endline();
    // Steps the cursor back one cell (to the last column of the row above
    // when it stands in column 1) and blanks that cell.
    void backspace();

    // Zero-based accessors.
    char32_t at(int col, int row) const { return cells_[row][col]; }
    // A whole row, for comparing it at once.
    const std::array<char32_t, screen_cols>& cells(int row) const { return cells_[row]; }
    int col() const { return col_; }
    int row() const { return row_; }
    // A row as UTF-8 without its trailing blanks.
    std::string text(int row) const;

    // Changes whenever a cell of the row changes, so that a painter can skip
    // rows it has already drawn.
    std::uint32_t version(int row) const { return versions_[row]; }
    // Every cell of the row from this column on is blank.
    int used(int row) const { return used_[row]; }
    // Changes on every clear.
    std::uint32_t clears() const { return clears_; }
    // The version of the last change to any row. Since tick() was
    // last_row_since(), every change has been to last_row() alone (-1: the
    // last change was to every row), so a painter that saw the screen at a
    // tick in between need look at that row only.
    std::uint32_t tick() const { return tick_; }
    int last_row() const { return last_row_; }
    std::uint32_t last_row_since() const { return last_row_since_; }

private:
    void scroll();
    void touch(int row)
    {
        if (row != last_row_) {
            last_row_ = row;
            last_row_since_ = tick_;
        }
        versions_[row] = ++tick_;
    }
    void touch_all();
    void mark_used(int row, int end)
    {
        used_[row] = std::max<std::uint8_t>(used_[row], static_cast<std::uint8_t>(end));
        rows_used_ = std::max(rows_used_, row + 1);
    }

    std::array<std::array<char32_t, screen_cols>, screen_rows> cells_; // blanked by the constructor
    int col_ = 0;
    int row_ = 0;
    std::array<std::uint32_t, screen_rows> versions_{};
    std::array<std::uint8_t, screen_rows> used_{};
    std::uint32_t tick_ = 0;
    std::uint32_t clears_ = 0;
    int last_row_ = -1;
    std::uint32_t last_row_since_ = 0;
    // Rows below this one are blank.
    int rows_used_ = 0;
};

} // namespace qvr
