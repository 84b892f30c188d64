#pragma once
// The 80x25 character screen and its cursor. Every screen of the program
// draws here; the terminal (or a test) shows what this model holds.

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

private:
    void scroll();
    void touch(int row) { versions_[row] = ++tick_; }
    void touch_all();

    std::array<std::array<char32_t, screen_cols>, screen_rows> cells_{};
    int col_ = 0;
    int row_ = 0;
    std::array<std::uint32_t, screen_rows> versions_{};
    std::array<std::uint8_t, screen_rows> used_{};
    std::uint32_t tick_ = 0;
    std::uint32_t clears_ = 0;
};

} // namespace qvr
