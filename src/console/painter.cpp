#include "console/painter.hpp"

#include <algorithm>

#include "console/utf8.hpp"

namespace qvr {

namespace {

constexpr std::string_view clear_sequence = "\x1b[H\x1b[2J";
constexpr std::string_view erase_line = "\x1b[K";
// Rewriting up to this many unchanged cells is cheaper than a cursor move.
constexpr int max_gap = 3;

void append_number(std::string& out, int n)
{
    if (n >= 10)
        append_number(out, n / 10);
    out += static_cast<char>('0' + n % 10);
}

} // namespace

void Painter::resize(int cols, int rows)
{
    term_cols_ = cols > 0 ? cols : screen_cols;
    term_rows_ = rows > 0 ? rows : screen_rows;
    view_cols_ = std::min(term_cols_, screen_cols);
    view_rows_ = std::min(term_rows_, screen_rows);
    valid_ = false;
}

void Painter::follow_cursor(const Screen& screen)
{
    // The band starts as near the top left as it can while it holds the
    // cursor, so the start of a screen stays in sight whenever it may.
    top_ = std::max(0, screen.row() - view_rows_ + 1);
    left_ = std::max(0, screen.col() - view_cols_ + 1);
}

void Painter::put(State& state, char32_t ch, std::string& out) const
{
    utf8::append(out, ch);
    state.shown[state.cursor.row][state.cursor.col] = ch;
    // Terminals hold the cursor on their last column until the next
    // character; after that its place is only known again after a move.
    if (++state.cursor.col == term_cols_)
        state.cursor.known = false;
}

void Painter::move_to(const Screen& screen, State& state, int row, int col, std::string& out) const
{
    Cursor& cur = state.cursor;
    if (cur.known && cur.row == row) {
        if (cur.col == col)
            return;
        if (col > cur.col && col - cur.col <= max_gap) {
            while (cur.col < col)
                put(state, screen.at(left_ + cur.col, top_ + row), out);
            return;
        }
        if (col == 0) {
            out += '\r';
            cur.col = 0;
            return;
        }
    } else if (cur.known && col == 0 && row == cur.row + 1) {
        out += "\r\n";
        cur.row = row;
        cur.col = 0;
        return;
    }
    out += "\x1b[";
    if (row > 0 || col > 0) {
        append_number(out, row + 1);
        if (col > 0) {
            out += ';';
            append_number(out, col + 1);
        }
    }
    out += 'H';
    cur = Cursor{row, col, true};
}

void Painter::draw(const Screen& screen, State& state, bool all_rows, std::string& out) const
{
    for (int r = 0; r < view_rows_; ++r) {
        const int model_row = top_ + r;
        if (!all_rows && painted_[model_row] == screen.version(model_row))
            continue;
        auto& shown = state.shown[r];
        int want_last = -1; // last cell the row must show that is not blank
        int have_last = -1;
        for (int c = 0; c < view_cols_; ++c) {
            if (screen.at(left_ + c, model_row) != U' ')
                want_last = c;
            if (shown[c] != U' ')
                have_last = c;
        }
        for (int c = 0; c < view_cols_; ++c) {
            const char32_t want = screen.at(left_ + c, model_row);
            if (want == shown[c])
                continue;
            if (c > want_last && have_last - c >= static_cast<int>(erase_line.size())) {
                move_to(screen, state, r, c, out);
                out += erase_line;
                std::fill(shown.begin() + c, shown.end(), U' ');
                break;
            }
            move_to(screen, state, r, c, out);
            put(state, want, out);
        }
    }
}

void Painter::paint(const Screen& screen, std::string& out)
{
    follow_cursor(screen);
    const bool moved = top_ != painted_top_ || left_ != painted_left_;
    if (!valid_) {
        out += clear_sequence;
        state_ = State{};
        for (auto& row : state_.shown)
            row.fill(U' ');
        state_.cursor = Cursor{0, 0, true};
        draw(screen, state_, true, out);
    } else if (screen.clears() != painted_clears_) {
        // After a clear, drawing on a cleared terminal may be shorter than
        // changing what it shows: try both, keep the shorter.
        State changed = state_;
        std::string by_change;
        draw(screen, changed, moved, by_change);
        State fresh{};
        for (auto& row : fresh.shown)
            row.fill(U' ');
        fresh.cursor = Cursor{0, 0, true};
        std::string by_clear(clear_sequence);
        draw(screen, fresh, true, by_clear);
        if (by_clear.size() < by_change.size()) {
            out += by_clear;
            state_ = fresh;
        } else {
            out += by_change;
            state_ = changed;
        }
    } else {
        draw(screen, state_, moved, out);
    }
    move_to(screen, state_, screen.row() - top_, screen.col() - left_, out);
    valid_ = true;
    for (int r = 0; r < screen_rows; ++r)
        painted_[r] = screen.version(r);
    painted_clears_ = screen.clears();
    painted_top_ = top_;
    painted_left_ = left_;
}

} // namespace qvr
