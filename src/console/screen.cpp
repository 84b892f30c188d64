#include "console/screen.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "console/fixed_screen.hpp"
#include "console/plain_row.hpp"
#include "console/utf8.hpp"

namespace qvr {

namespace {

constexpr std::uint32_t all_rows = (std::uint32_t{1} << screen_rows) - 1;

} // namespace

Screen::Screen()
{
    cells_.fill(blank_cells);
    touch_all();
}

void Screen::clear()
{
    // Only a row that was written can hold anything to blank; it keeps its
    // cells until it is written or read.
    for (int r = 0; r < rows_used_; ++r) {
        if (used_[r] != 0) {
            stale_ |= bit(r);
            kept_[r] = 0;
        }
    }
    col_ = 0;
    row_ = 0;
    ++clears_;
}

void Screen::show(const FixedScreen& fixed)
{
    // Shown again, only the rows changed since can differ from it.
    std::uint32_t rows = fixed_ == &fixed ? changed_rows_ : all_rows;
    for (; rows != 0; rows &= rows - 1) {
        const int r = std::countr_zero(rows);
        const auto& want = fixed.cells(r);
        // Past both extents the cells are blank; a blank row takes the
        // fixed one's cells without comparing.
        if (used_[r] == 0) {
            const int used = fixed.used()[r];
            if (used != 0) {
                std::copy(want.begin(), want.begin() + used, cells_[r].begin());
                touch(r, 0, used);
            }
            continue;
        }
        // A stale row still holds its cells as they were, so comparing
        // them is comparing what the row shows.
        const auto& cells = cells_[r];
        int end = std::max<int>(used_[r], fixed.used()[r]);
        int first = 0;
        while (first < end && cells[first] == want[first])
            ++first;
        if (first == end)
            continue;
        while (cells[end - 1] == want[end - 1])
            --end;
        std::copy(want.begin() + first, want.begin() + end, cells_[r].begin() + first);
        touch(r, first, end);
    }
    used_ = fixed.used();
    rows_used_ = fixed.rows_used();
    stale_ = 0;
    col_ = fixed.col();
    row_ = fixed.row();
    ++clears_;
    fixed_ = &fixed;
    changed_rows_ = 0;
}

void Screen::settle_rows()
{
    for (int r = 0; r < rows_used_; ++r) {
        if (stale(r))
            settle_row(r);
    }
}

void Screen::settle_row(int row)
{
    stale_ &= ~bit(row);
    const std::uint8_t kept = kept_[row];
    if (kept < used_[row]) {
        blank_run(cells_[row].data() + kept, used_[row] - kept);
        const int end = used_[row];
        used_[row] = kept;
        touch(row, kept, end);
    }
}

void Screen::prepare_write()
{
    // A write that does not continue what was written since the clear ends
    // the row's pending blanking first.
    if (stale(row_) && col_ != kept_[row_])
        settle_row(row_);
}

void Screen::wrote(int start, int end, bool changed)
{
    if (changed)
        touch(row_, start, end);
    mark_used(row_, end);
    if (stale(row_))
        kept_[row_] = static_cast<std::uint8_t>(end);
}

void Screen::touch_all()
{
    changed_rows_ = all_rows;
    for (auto& version : versions_)
        version = ++last_.tick;
    last_.row = -1;
    last_.row_since = last_.tick;
}

void Screen::move(int col, int row)
{
    col_ = std::clamp(col, 1, screen_cols) - 1;
    row_ = std::clamp(row, 1, screen_rows) - 1;
}

void Screen::put(char32_t ch)
{
    prepare_write();
    char32_t& cell = cells_[row_][col_];
    const bool changed = cell != ch;
    cell = ch;
    wrote(col_, col_ + 1, changed);
    if (++col_ == screen_cols)
        endline();
}

void Screen::write(std::string_view text)
{
    const char* bytes = text.data();
    const char* const end = bytes + text.size();
    while (bytes != end) {
        // A run of ASCII goes into the row in one pass, up to its last
        // column; the screens write little else. Cells written again as
        // they were leave the row's version as it is.
        prepare_write();
        const auto room = static_cast<std::size_t>(screen_cols - col_);
        const auto left = static_cast<std::size_t>(end - bytes);
        bool changed = false;
        const std::size_t run = copy_plain_text(bytes, std::min(room, left), cells_[row_].data() + col_, changed);
        if (run == 0) {
            std::size_t pos = 0;
            put(utf8::next(std::string_view(bytes, left), pos));
            bytes += pos;
            continue;
        }
        bytes += run;
        const int start = col_;
        col_ += static_cast<int>(run);
        wrote(start, col_, changed);
        if (col_ == screen_cols)
            endline();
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
    if (stale(row_))
        settle_row(row_);
    cells_[row_][col_] = U' ';
    touch(row_, col_, col_ + 1);
}

void Screen::scroll()
{
    settle();
    std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
    cells_.back().fill(U' ');
    std::move(used_.begin() + 1, used_.end(), used_.begin());
    used_.back() = 0;
    rows_used_ = std::max(0, rows_used_ - 1);
    touch_all();
}

std::string Screen::text(int row)
{
    settle();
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
