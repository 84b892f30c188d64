#include "console/painter.hpp"

#include <algorithm>

#include "console/utf8.hpp"

namespace qvr {

namespace {

constexpr std::string_view clear_sequence = "\x1b[H\x1b[2J";
constexpr std::string_view erase_line = "\x1b[K";

char* write_number(char* p, int n)
{
    if (n >= 10)
        p = write_number(p, n / 10);
    *p++ = static_cast<char>('0' + n % 10);
    return p;
}

// Cursor moves stay inside the 80x25 model, so two digits at most.
std::size_t digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : 3; }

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

Painter::Painter()
{
    for (State& state : states_) {
        for (auto& row : state.shown)
            row.fill(U' ');
    }
}

void Painter::clear(State& state)
{
    for (int r = 0; r < screen_rows; ++r) {
        std::fill_n(state.shown[r].begin(), state.used[r], U' ');
        state.used[r] = 0;
    }
    state.cursor = Cursor{0, 0, true};
}

char* Painter::move_to(char* p, Cursor& cur, const char32_t* row_cells, int row, int col) const
{
    if (cur.known && cur.row == row) {
        if (cur.col == col)
            return p;
        if (col > cur.col && static_cast<std::size_t>(col - cur.col) <= move_length(row, col)) {
            // Over a small gap of plain characters, rewriting them is the
            // shorter way.
            bool plain = true;
            for (int c = cur.col; c < col; ++c)
                plain = plain && row_cells[c] < 0x80;
            if (plain) {
                for (int c = cur.col; c < col; ++c)
                    *p++ = static_cast<char>(row_cells[c]);
                cur.col = col;
                return p;
            }
        }
        if (col == 0) {
            *p++ = '\r';
            cur.col = 0;
            return p;
        }
    } else if (cur.known && col == 0 && row == cur.row + 1) {
        *p++ = '\r';
        *p++ = '\n';
        cur.row = row;
        cur.col = 0;
        return p;
    }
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
    cur = Cursor{row, col, true};
    return p;
}

void Painter::draw(const Screen& screen, State& state, bool all_rows, std::string& out, std::size_t budget) const
{
    // One row's update at most: 80 cells of up to 4 bytes, a move before
    // each run of changed cells, and an erase.
    char buffer[screen_cols * 4 + (screen_cols / 2 + 1) * 8 + 8];
    Cursor& cur = state.cursor;
    for (int r = 0; r < view_rows_ && out.size() <= budget; ++r) {
        const int model_row = top_ + r;
        if (!all_rows && painted_[model_row] == screen.version(model_row))
            continue;
        const char32_t* model = screen.cells(model_row).data() + left_;
        char32_t* shown = state.shown[r].data();
        std::uint8_t& used = state.used[r];
        // Past both rows' written parts everything is blank.
        const int bound = std::min(view_cols_, std::max<int>(used, screen.used(model_row) - left_));
        // A row drawn again as it was (the menu after an invalid option)
        // costs one comparison.
        if (std::equal(model, model + bound, shown))
            continue;
        const int end = blank_tail(model, shown, bound);  // both rows are blank from here on
        const int want_last = last_non_blank(model, end); // the last cell the row must show
        const int have_last = last_non_blank(shown, end);
        char* p = buffer;
        int c = 0;
        for (;;) {
            while (c < end && model[c] == shown[c])
                ++c;
            if (c >= end)
                break;
            if (c > want_last && have_last - c >= static_cast<int>(erase_line.size())) {
                p = move_to(p, cur, model, r, c);
                p = std::copy(erase_line.begin(), erase_line.end(), p);
                std::fill(shown + c, shown + end, U' ');
                used = static_cast<std::uint8_t>(std::min<int>(used, c));
                break;
            }
            p = move_to(p, cur, model, r, c);
            // A run of changed cells goes out in one pass; past the row's
            // last character the erase above may be the shorter way.
            do {
                const char32_t ch = model[c];
                if (ch < 0x80)
                    *p++ = static_cast<char>(ch);
                else
                    p = utf8::encode(ch, p);
                shown[c] = ch;
                ++c;
            } while (c < end && c <= want_last && model[c] != shown[c]);
            cur.col = c;
            used = static_cast<std::uint8_t>(std::max<int>(used, c));
            // Terminals hold the cursor on their last column until the next
            // character; after that its place is only known again after a move.
            if (c == term_cols_)
                cur.known = false;
        }
        out.append(buffer, static_cast<std::size_t>(p - buffer));
    }
}

void Painter::paint(const Screen& screen, std::string& out)
{
    follow_cursor(screen);
    const bool moved = top_ != painted_top_ || left_ != painted_left_;
    State& shown = states_[shown_];
    if (!valid_) {
        out += clear_sequence;
        clear(shown);
        draw(screen, shown, true, out);
    } else if (screen.clears() != painted_clears_) {
        // After a clear, drawing on a cleared terminal may be shorter than
        // changing what it shows: try both, keep the shorter. The change is
        // drawn on the state itself; the other state takes its place if
        // drawing afresh wins.
        by_change_.clear();
        draw(screen, shown, moved, by_change_);
        if (by_change_.size() > clear_sequence.size()) {
            State& fresh = states_[1 - shown_];
            clear(fresh);
            by_clear_.assign(clear_sequence);
            draw(screen, fresh, true, by_clear_, by_change_.size()); // given up once it is longer
            if (by_clear_.size() < by_change_.size()) {
                out += by_clear_;
                shown_ = 1 - shown_;
            } else {
                out += by_change_;
            }
        } else {
            out += by_change_;
        }
    } else {
        draw(screen, shown, moved, out);
    }
    char place[16];
    const int row = screen.row() - top_;
    const char32_t* cells = screen.cells(screen.row()).data() + left_;
    out.append(place, static_cast<std::size_t>(
                          move_to(place, states_[shown_].cursor, cells, row, screen.col() - left_) - place));
    valid_ = true;
    for (int r = 0; r < screen_rows; ++r)
        painted_[r] = screen.version(r);
    painted_clears_ = screen.clears();
    painted_top_ = top_;
    painted_left_ = left_;
}

} // namespace qvr
