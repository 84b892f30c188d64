#include "console/screen.hpp"

#include <algorithm>

#include "console/utf8.hpp"

namespace qvr {

namespace {

constexpr auto blank_row = [] {
    std::array<char32_t, screen_cols> row{};
    row.fill(U' ');
    return row;
}();

} // namespace

Screen::Screen()
{
    cells_.fill(blank_row);
    touch_all();
}

void Screen::clear()
{
    // Only the part of a row that was written can hold anything to blank.
    for (int r = 0; r < screen_rows; ++r) {
        std::fill_n(cells_[r].begin(), used_[r], U' ');
        used_[r] = 0;
    }
    col_ = 0;
    row_ = 0;
    ++clears_;
    touch_all();
}

void Screen::touch_all()
{
    for (int r = 0; r < screen_rows; ++r)
        touch(r);
}

void Screen::move(int col, int row)
{
    col_ = std::clamp(col, 1, screen_cols) - 1;
    row_ = std::clamp(row, 1, screen_rows) - 1;
}

void Screen::put(char32_t ch)
{
    cells_[row_][col_] = ch;
    touch(row_);
    used_[row_] = std::max<std::uint8_t>(used_[row_], static_cast<std::uint8_t>(col_ + 1));
    if (++col_ == screen_cols)
        endline();
}

void Screen::write(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A run of ASCII goes into the row in one pass, up to its last
        // column; the screens write little else.
        auto& row = cells_[row_];
        int col = col_;
        while (col < screen_cols && pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80)
            row[col++] = static_cast<unsigned char>(text[pos++]);
        if (col != col_) {
            col_ = col;
            touch(row_);
            used_[row_] = std::max<std::uint8_t>(used_[row_], static_cast<std::uint8_t>(col));
            if (col_ == screen_cols)
                endline();
        } else {
            put(utf8::next(text, pos));
        }
    }
}

void Screen::endline()
{
    col_ = 0;
    if (++row_ == screen_rows) {
        scroll();
        row_ = screen_rows - 1;
    }
}

void Screen::backspace()
{
    if (col_ > 0) {
        --col_;
    } else if (row_ > 0) {
        --row_;
        col_ = screen_cols - 1;
    }
    cells_[row_][col_] = U' ';
    touch(row_);
}

void Screen::scroll()
{
    std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
    cells_.back().fill(U' ');
    std::move(used_.begin() + 1, used_.end(), used_.begin());
    used_.back() = 0;
    touch_all();
}

std::string Screen::text(int row) const
{
    const auto& cells = cells_[row];
    int end = screen_cols;
    while (end > 0 && cells[end - 1] == U' ')
        --end;
    std::string out;
    for (int c = 0; c < end; ++c)
        utf8::append(out, cells[c]);
    return out;
}

} // namespace qvr
