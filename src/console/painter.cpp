#include "console/painter.hpp"

#include <algorithm>

#include "console/utf8.hpp"

namespace qvr {

namespace {

constexpr std::string_view clear_sequence = "\x1b[H\x1b[2J";
constexpr std::string_view erase_line = "\x1b[K";

void append_number(std::string& out, int n)
{
    if (n >= 10)
        append_number(out, n / 10);
    out += static_cast<char>('0' + n % 10);
}

std::size_t digits(int n)
{
    std::size_t count = 1;
    for (long long limit = 10; n >= limit; limit *= 10)
        ++count;
    return count;
}

// The length of the cursor move that move_to writes for a zero-based place.
std::size_t move_length(int row, int col)
{
    std::size_t length = 3; // ESC [ ... H
    if (row > 0 || col > 0)
        length += digits(row + 1);
    if (col > 0)
        length += 1 + digits(col + 1);
    return length;
}

std::size_t utf8_length(char32_t ch) { return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4; }

// Where the blank cells that end both rows begin. Most of a row is its
// blank end, so it is stepped over a block of cells at a time.
int blank_tail(const char32_t* a, const char32_t* b, int count)
{
    constexpr int block = 16;
    static constexpr auto blanks = [] {
        std::array<char32_t, block> cells{};
        cells.fill(U' ');
        return cells;
    }();
    while (count >= block && std::equal(blanks.begin(), blanks.end(), a + count - block) &&
           std::equal(blanks.begin(), blanks.end(), b + count - block))
        count -= block;
    while (count > 0 && a[count - 1] == U' ' && b[count - 1] == U' ')
        --count;
    return count;
}

// The last cell that is not blank, or -1.
int last_non_blank(const char32_t* cells, int count)
{
    while (count > 0 && cells[count - 1] == U' ')
        --count;
    return count - 1;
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

Painter::State Painter::cleared_terminal()
{
    static const State cleared = [] {
        State state{};
        for (auto& row : state.shown)
            row.fill(U' ');
        state.cursor = Cursor{0, 0, true};
        return state;
    }();
    return cleared;
}

void Painter::put(State& state, char32_t ch, std::string& out) const
{
    if (ch < 0x80)
        out += static_cast<char>(ch);
    else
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
        if (col > cur.col) {
            // Rewriting the cells in between is the shorter way over a
            // small gap.
            const std::size_t move = move_length(row, col);
            std::size_t rewrite = 0;
            for (int c = cur.col; c < col && rewrite <= move; ++c)
                rewrite += utf8_length(screen.at(left_ + c, top_ + row));
            if (rewrite <= move) {
                while (cur.col < col)
                    put(state, screen.at(left_ + cur.col, top_ + row), out);
                return;
            }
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

void Painter::draw(const Screen& screen, State& state, bool all_rows, std::string& out, std::size_t budget) const
{
    for (int r = 0; r < view_rows_ && out.size() <= budget; ++r) {
        const int model_row = top_ + r;
        if (!all_rows && painted_[model_row] == screen.version(model_row))
            continue;
        const char32_t* model = screen.cells(model_row).data() + left_;
        auto& shown = state.shown[r];
        // A row drawn again as it was (the menu after an invalid option)
        // costs one comparison.
        if (std::equal(model, model + view_cols_, shown.begin()))
            continue;
        const int end = blank_tail(model, shown.data(), view_cols_); // both rows are blank from here on
        const int want_last = last_non_blank(model, end);            // the last cell the row must show
        const int have_last = last_non_blank(shown.data(), end);
        Cursor& cur = state.cursor;
        int c = 0;
        while (c < end) {
            if (model[c] == shown[c]) {
                ++c;
                continue;
            }
            if (c > want_last && have_last - c >= static_cast<int>(erase_line.size())) {
                move_to(screen, state, r, c, out);
                out += erase_line;
                std::fill(shown.begin() + c, shown.end(), U' ');
                break;
            }
            if (!cur.known || cur.row != r || cur.col != c)
                move_to(screen, state, r, c, out);
            // A run of changed cells goes out in one pass; past the row's
            // last character the erase above may be the shorter way.
            do {
                const char32_t ch = model[c];
                if (ch < 0x80)
                    out += static_cast<char>(ch);
                else
                    utf8::append(out, ch);
                shown[c] = ch;
                ++c;
            } while (c < end && c <= want_last && model[c] != shown[c]);
            cur.col = c;
            // Terminals hold the cursor on their last column until the next
            // character; after that its place is only known again after a move.
            if (c == term_cols_)
                cur.known = false;
        }
    }
}

void Painter::paint(const Screen& screen, std::string& out)
{
    follow_cursor(screen);
    const bool moved = top_ != painted_top_ || left_ != painted_left_;
    if (!valid_) {
        out += clear_sequence;
        state_ = cleared_terminal();
        draw(screen, state_, true, out);
    } else if (screen.clears() != painted_clears_) {
        // After a clear, drawing on a cleared terminal may be shorter than
        // changing what it shows: try both, keep the shorter. The change is
        // drawn on the state itself, which the other way replaces if it wins.
        std::string by_change;
        draw(screen, state_, moved, by_change);
        if (by_change.size() > clear_sequence.size()) {
            State fresh = cleared_terminal();
            std::string by_clear(clear_sequence);
            draw(screen, fresh, true, by_clear, by_change.size()); // given up once it is longer
            if (by_clear.size() < by_change.size()) {
                out += by_clear;
                state_ = fresh;
            } else {
                out += by_change;
            }
        } else {
            out += by_change;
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
