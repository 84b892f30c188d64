#pragma once
// The 80x25 character screen and its cursor. Every screen of the program
// draws here; the terminal (or a test) shows what this model holds.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace qvr {

inline constexpr int screen_cols = 80;
inline constexpr int screen_rows = 25;

// A row of blank cells, to copy rather than fill cell by cell.
inline constexpr auto blank_cells = [] {
    std::array<char32_t, screen_cols> row{};
    row.fill(U' ');
    return row;
}();

class FixedScreen;

struct ScreenChange {
    // The version of the last change to any row. Since tick was row_since,
    // every change has been to row alone (-1: the last change was to every
    // row), so a painter that saw the screen at a tick in between need look
    // at that row only.
    std::uint32_t tick = 0;
    int row = -1;
    std::uint32_t row_since = 0;
    // The columns [first, end) of row that the change that made tick lay in.
    int first = 0;
    int end = 0;
};

class Screen {
public:
    Screen();

    // Blanks every cell; the cursor goes to column 1, row 1. The blanking is
    // finished lazily (see settle()): a row written again as it was stays
    // unchanged, so a screen drawn again as it was reads as unchanged.
    void clear();
    // As clear() followed by writing the fixed screen's text: the cursor
    // where that text ends. Shown again, only the rows changed since are
    // copied back.
    void show(const FixedScreen& fixed);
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

    // Zero-based accessors. Those that read the rows first finish a
    // pending clear, which is why they are not const.
    char32_t at(int col, int row)
    {
        settle();
        return cells_[row][col];
    }
    // A whole row, for comparing it at once.
    const std::array<char32_t, screen_cols>& cells(int row)
    {
        settle();
        return cells_[row];
    }
    int col() const { return col_; }
    int row() const { return row_; }
    // A row as UTF-8 without its trailing blanks.
    std::string text(int row);

    // Changes whenever a cell of the row changes, so that a painter can skip
    // rows it has already drawn.
    std::uint32_t version(int row)
    {
        settle();
        return versions_[row];
    }
    // Every cell of the row from this column on is blank.
    int used(int row)
    {
        settle();
        return used_[row];
    }
    // Changes on every clear.
    std::uint32_t clears() const { return clears_; }
    // The last change to the screen, read at once by a painter.
    const ScreenChange& last_change()
    {
        settle();
        return last_;
    }

    // Finishes a pending clear: each cleared row blanks what was not
    // written again as it was, and counts as changed where that blanked
    // anything.
    void settle()
    {
        if (stale_ != 0)
            settle_rows();
    }

private:
    static std::uint32_t bit(int row) { return std::uint32_t{1} << row; }
    bool stale(int row) const { return (stale_ & bit(row)) != 0; }
    // Before cells at the cursor are written: a stale row that is not
    // continued where its rewriting stands is blanked first.
    void prepare_write();
    // After the cells of the cursor's row from start up to end were written.
    void wrote(int start, int end, bool changed);
    void settle_rows();
    void settle_row(int row);
    void scroll();
    // Cells first..end-1 of the row changed.
    void touch(int row, int first, int end)
    {
        if (row != last_.row) {
            last_.row = row;
            last_.row_since = last_.tick;
        }
        last_.first = first;
        last_.end = end;
        changed_rows_ |= bit(row);
        versions_[row] = ++last_.tick;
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
    std::uint32_t clears_ = 0;
    ScreenChange last_;
    // Bit r: row r was cleared but still holds its cells as they were, of
    // which the first kept_[r] were written since; the rest is blanked when
    // the row is settled. The cells of a stale row always hold what its
    // version stands for.
    std::uint32_t stale_ = 0;
    std::array<std::uint8_t, screen_rows> kept_{};
    // Rows below this one are blank.
    int rows_used_ = 0;
    // The fixed screen shown last, and bit r set once row r changed since.
    const FixedScreen* fixed_ = nullptr;
    std::uint32_t changed_rows_ = 0;
};

} // namespace qvr
