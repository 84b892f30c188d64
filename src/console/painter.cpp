#include "console/painter.hpp"

#include <algorithm>
#include <cstring>

#include "console/plain_row.hpp"
#include "console/utf8.hpp"

namespace qvr {

namespace {

constexpr std::string_view clear_sequence = "\x1b[H\x1b[2J";
constexpr std::string_view erase_line = "\x1b[K";
// One row's update at most: 80 cells of up to 4 bytes, a move before each
// run of changed cells, and an erase.
constexpr std::ptrdiff_t row_room = screen_cols * 4 + (screen_cols / 2 + 1) * 8 + 8;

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

// The first cell where the rows differ, or count. Blocks of cells are
// compared at once: most rows are drawn again as they were.
int first_difference(const char32_t* a, const char32_t* b, int count)
{
    constexpr int block = 8;
    int c = 0;
    while (c + block <= count && std::memcmp(a + c, b + c, block * sizeof(char32_t)) == 0)
        c += block;
    while (c < count && a[c] == b[c])
        ++c;
    return c;
}

// One past the last cell where the rows differ; the rows differ before count.
int difference_end(const char32_t* a, const char32_t* b, int count)
{
    constexpr int block = 8;
    while (count >= block && std::memcmp(a + count - block, b + count - block, block * sizeof(char32_t)) == 0)
        count -= block;
    while (a[count - 1] == b[count - 1])
        --count;
    return count;
}

// The cells that are not blank.
int ink_in(const char32_t* cells, int count)
{
    int ink = 0;
    for (int c = 0; c < count; ++c)
        ink += static_cast<int>(cells[c] != U' ');
    return ink;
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
    // Whole rows copied from a blank one cost half the instructions of
    // filling each cell.
    shown_.shown.fill(blank_cells);
}

void Painter::clear(State& state)
{
    for (int r = 0; r < screen_rows; ++r) {
        blank_run(state.shown[r].data(), state.used[r]);
        state.used[r] = 0;
        state.ink[r] = 0;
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

std::size_t Painter::ink(const State& state) const
{
    std::size_t total = 0;
    for (int r = 0; r < view_rows_; ++r)
        total += state.ink[r];
    return total;
}

void Painter::blank_row(State& state, int r)
{
    blank_run(state.shown[r].data(), state.used[r]);
    state.used[r] = 0;
    state.ink[r] = 0;
}

char* Painter::draw_on_blank(const char32_t* model, int model_end, State& state, int r, char* p,
                             FirstMove* first_move) const
{
    const BlankRowDrawn drawn = write_on_blank(model, model_end, state.cursor, r, p, first_move);
    if (drawn.used > 0) {
        std::copy_n(model, drawn.used, state.shown[r].begin());
        state.used[r] = static_cast<std::uint8_t>(drawn.used);
        state.ink[r] = static_cast<std::uint8_t>(drawn.ink);
    }
    return drawn.end;
}

Painter::BlankRowDrawn Painter::write_on_blank(const char32_t* model, int model_end, Cursor& cur, int r, char* p,
                                               FirstMove* first_move) const
{
    // A whole row in view (the window is wide enough) read at once; plain
    // ASCII goes out as its bytes.
    if (left_ == 0) {
        const PlainRow row = read_plain_row(model);
        if (row.plain)
            return write_plain_on_blank(row, model, model_end, cur, r, p, first_move);
    }
    int c = 0;
    while (c < model_end && model[c] == U' ')
        ++c;
    if (c == model_end)
        return BlankRowDrawn{p, 0, 0};
    int end = model_end;
    while (model[end - 1] == U' ')
        --end;
    p = move_to(p, cur, model, r, c);
    if (first_move != nullptr)
        *first_move = FirstMove{p, c};
    const int start = c;
    int blanks = 0;
    while (c < end) {
        const char32_t ch = model[c];
        if (ch != U' ') {
            if (ch < 0x80)
                *p++ = static_cast<char>(ch);
            else
                p = utf8::encode(ch, p);
            ++c;
            continue;
        }
        // Blanks between words: rewritten where that is shorter than a
        // move, as move_to would decide, without a call for each gap.
        int next = c + 1;
        while (model[next] == U' ')
            ++next;
        const int gap = next - c;
        blanks += gap;
        if (gap <= 3 || static_cast<std::size_t>(gap) <= move_length(r, next)) {
            p = std::fill_n(p, gap, ' ');
        } else {
            cur.col = c;
            p = move_to(p, cur, model, r, next);
        }
        c = next;
    }
    cur.col = end;
    if (end == term_cols_)
        cur.known = false;
    return BlankRowDrawn{p, end, end - start - blanks};
}

Painter::BlankRowDrawn Painter::write_plain_on_blank(const PlainRow& row, const char32_t* model, int model_end,
                                                     Cursor& cur, int r, char* p, FirstMove* first_move) const
{
    const CellMask ink = ~row.blanks & cell_range(0, model_end);
    if (ink == 0)
        return BlankRowDrawn{p, 0, 0};
    const int first = lowest_bit(ink);
    const int end = highest_bit(ink) + 1;
    p = move_to(p, cur, model, r, first);
    if (first_move != nullptr)
        *first_move = FirstMove{p, first};
    // Runs of four blanks or more, the shortest a move can beat: each is
    // jumped where the move is shorter, as move_to would decide.
    const CellMask blanks = row.blanks & cell_range(first, end);
    CellMask runs = blanks & (blanks >> 1) & (blanks >> 2) & (blanks >> 3);
    int from = first;
    while (runs != 0) {
        const int start = lowest_bit(runs);
        const int next = lowest_bit(~blanks & cell_range(start, screen_cols)); // the row ends in a character
        if (static_cast<std::size_t>(next - start) > move_length(r, next)) {
            p = std::copy(row.bytes + from, row.bytes + start, p);
            cur.col = start;
            p = move_to(p, cur, model, r, next);
            from = next;
        }
        runs &= ~cell_range(0, next);
    }
    p = std::copy(row.bytes + from, row.bytes + end, p);
    cur.col = end;
    if (end == term_cols_)
        cur.known = false;
    return BlankRowDrawn{p, end, bit_count(ink)};
}

char* Painter::erase_row(State& state, int r, char* p, const char32_t* model) const
{
    char32_t* shown = state.shown[r].data();
    std::uint8_t& used = state.used[r];
    int first = 0;
    while (first < used && shown[first] == U' ')
        ++first;
    if (first == used)
        return p;
    const int last = last_non_blank(shown, used);
    // A few cells are blanked one by one, as draw_row would.
    if (last - first < static_cast<int>(erase_line.size()))
        return draw_changes(model, 0, state, r, p, nullptr);
    p = move_to(p, state.cursor, model, r, first);
    p = std::copy(erase_line.begin(), erase_line.end(), p);
    blank_run(shown + first, static_cast<std::size_t>(last + 1 - first));
    used = static_cast<std::uint8_t>(first);
    state.ink[r] = 0;
    return p;
}

char* Painter::draw_row(const char32_t* model, int model_used, State& state, int r, char* p,
                        FirstMove* first_move) const
{
    // Past both rows' written parts everything is blank.
    const int model_end = std::clamp(model_used, 0, view_cols_);
    // On a blank row every cell that is not blank is drawn, and a row that
    // must become blank is erased: neither needs comparing.
    if (state.used[r] == 0)
        return draw_on_blank(model, model_end, state, r, p, first_move);
    if (model_end == 0)
        return erase_row(state, r, p, model);
    return draw_changes(model, model_end, state, r, p, first_move);
}

char* Painter::draw_changes(const char32_t* model, int model_end, State& state, int r, char* p,
                            FirstMove* first_move) const
{
    char32_t* shown = state.shown[r].data();
    std::uint8_t& used = state.used[r];
    Cursor& cur = state.cursor;
    const int bound = std::max<int>(used, model_end);
    // Only the cells from the first difference to the last can need
    // drawing.
    int c = first_difference(model, shown, bound);
    if (c == bound)
        return p;
    const int end = difference_end(model, shown, bound);
    const int want_last = last_non_blank(model, model_end); // the last cell the row must show
    const int have_last = last_non_blank(shown, used);
    int ink = state.ink[r];
    for (;;) {
        while (c < end && model[c] == shown[c])
            ++c;
        if (c >= end)
            break;
        if (c > want_last && have_last - c >= static_cast<int>(erase_line.size())) {
            p = move_to(p, cur, model, r, c);
            p = std::copy(erase_line.begin(), erase_line.end(), p);
            // The row keeps the non-blank cells before c; count the shorter side.
            ink = 2 * c <= end ? ink_in(shown, c) : ink - ink_in(shown + c, end - c);
            blank_run(shown + c, static_cast<std::size_t>(end - c));
            used = static_cast<std::uint8_t>(std::min<int>(used, c));
            break;
        }
        p = move_to(p, cur, model, r, c);
        if (first_move != nullptr) {
            *first_move = FirstMove{p, c};
            first_move = nullptr;
        }
        // A run of changed cells goes out in one pass; past the row's
        // last character the erase above may be the shorter way.
        do {
            const char32_t ch = model[c];
            if (ch < 0x80)
                *p++ = static_cast<char>(ch);
            else
                p = utf8::encode(ch, p);
            ink += static_cast<int>(ch != U' ') - static_cast<int>(shown[c] != U' ');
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
    state.ink[r] = static_cast<std::uint8_t>(ink);
    return p;
}

void Painter::draw(const Screen& screen, State& state, Rows rows, std::string& out, Shares shares)
{
    // Rows gather here and go to out together, mostly once a frame: an
    // append for each row costs more than drawing a short one.
    char buffer[4096];
    char* p = buffer;
    std::size_t base = out.size(); // where buffer's bytes go in out
    const auto sent = [&](const char* at) { return base + static_cast<std::size_t>(at - buffer); };
    Cursor& cur = state.cursor;
    const int first = rows.only < 0 ? 0 : rows.only;
    const int last = rows.only < 0 ? view_rows_ : std::min(rows.only + 1, view_rows_);
    if (shares == Shares::record) {
        for (RowShare& share : shares_)
            share.usable = false;
    }
    for (int r = first; r < last; ++r) {
        const int model_row = top_ + r;
        if (!rows.all && painted_[model_row] == screen.version(model_row))
            continue;
        const int model_used = screen.used(model_row) - left_;
        // A row blank in both needs nothing: most rows of a short screen.
        if (model_used <= 0 && state.used[r] == 0)
            continue;
        if (buffer + sizeof buffer - p < row_room) {
            out.append(buffer, static_cast<std::size_t>(p - buffer));
            p = buffer;
            base = out.size();
        }
        const char32_t* model = screen.cells(model_row).data() + left_;
        // A row drawn again as it was (the menu after an invalid option)
        // costs one comparison. A blank row needs none: drawing on it
        // looks at each cell once anyway.
        const bool was_blank = state.used[r] == 0;
        const int bound = std::max<int>(state.used[r], std::clamp(model_used, 0, view_cols_));
        if (!was_blank &&
            std::memcmp(model, state.shown[r].data(), static_cast<std::size_t>(bound) * sizeof(char32_t)) == 0)
            continue;
        FirstMove first_move;
        p = draw_row(model, model_used, state, r, p, &first_move);
        if (shares == Shares::record && was_blank && first_move.end != nullptr)
            shares_[r] = RowShare{true, first_move.col, sent(first_move.end), sent(p), cur};
    }
    out.append(buffer, static_cast<std::size_t>(p - buffer));
}

void Painter::draw_afresh(const Screen& screen, Cursor& cur, std::array<std::uint8_t, screen_rows>& used,
                          std::string& out, std::size_t budget) const
{
    char buffer[4096];
    char* p = buffer;
    std::size_t base = out.size(); // where buffer's bytes go in out
    used.fill(0);
    for (int r = 0; r < view_rows_ && base + static_cast<std::size_t>(p - buffer) <= budget; ++r) {
        const int model_row = top_ + r;
        const int model_used = screen.used(model_row) - left_;
        if (model_used <= 0)
            continue;
        if (buffer + sizeof buffer - p < row_room) {
            out.append(buffer, static_cast<std::size_t>(p - buffer));
            p = buffer;
            base = out.size();
        }
        const char32_t* model = screen.cells(model_row).data() + left_;
        const RowShare& share = shares_[r];
        if (share.usable) {
            // On a blank row both ways draw the same bytes once the cursor
            // stands at the first of them: take them from the draw by change.
            p = move_to(p, cur, model, r, share.first);
            p = std::copy_n(by_change_.data() + share.from, share.to - share.from, p);
            used[r] = shown_.used[r];
            cur = share.exit;
            continue;
        }
        const BlankRowDrawn drawn = write_on_blank(model, std::min(model_used, view_cols_), cur, r, p, nullptr);
        p = drawn.end;
        used[r] = static_cast<std::uint8_t>(drawn.used);
    }
    out.append(buffer, static_cast<std::size_t>(p - buffer));
}

void Painter::draw_changed_row(const Screen& screen, State& state, int r, std::string& out) const
{
    const int model_row = top_ + r;
    if (r >= view_rows_ || painted_[model_row] == screen.version(model_row))
        return;
    char buffer[row_room];
    const char32_t* model = screen.cells(model_row).data() + left_;
    const auto [first, end] = screen.last_span();
    // A typed key or a backspace: one change, to one cell, since the last paint.
    const bool one_cell = screen.tick() == painted_tick_ + 1 && end - first == 1;
    const char* const drawn = one_cell ? draw_cell(model, state, r, first - left_, buffer)
                                       : draw_row(model, screen.used(model_row) - left_, state, r, buffer, nullptr);
    out.append(buffer, static_cast<std::size_t>(drawn - buffer));
}

char* Painter::draw_cell(const char32_t* model, State& state, int r, int c, char* p) const
{
    if (c < 0 || c >= view_cols_)
        return p;
    char32_t& shown = state.shown[r][c];
    const char32_t ch = model[c];
    if (ch == shown)
        return p;
    // One cell differs, so no erase to the end of the line is shorter.
    Cursor& cur = state.cursor;
    p = move_to(p, cur, model, r, c);
    if (ch < 0x80)
        *p++ = static_cast<char>(ch);
    else
        p = utf8::encode(ch, p);
    state.ink[r] =
        static_cast<std::uint8_t>(state.ink[r] + static_cast<int>(ch != U' ') - static_cast<int>(shown != U' '));
    shown = ch;
    state.used[r] = std::max<std::uint8_t>(state.used[r], static_cast<std::uint8_t>(c + 1));
    cur.col = c + 1;
    if (cur.col == term_cols_)
        cur.known = false;
    return p;
}

Painter::Rows Painter::rows_to_draw(const Screen& screen) const
{
    const int top = top_;
    const int left = left_;
    if (top != painted_top_ || left != painted_left_)
        return Rows{true, -1};
    // Nothing but one row changed since the last paint (a typed key, or
    // the menu drawn again after an invalid option): look at that row
    // alone.
    const std::uint32_t since = screen.last_row_since();
    if (painted_tick_ - since <= screen.tick() - since) {
        const int row = screen.last_row() - top;
        return Rows{false, row >= 0 && row < view_rows_ ? row : view_rows_};
    }
    return Rows{false, -1};
}

bool Painter::paint_typed_key(const Screen& screen, std::string& out)
{
    // One change, to the cell just left of the cursor, where the terminal's
    // cursor stands: the character alone brings the terminal up to date.
    // The terminal's cursor is known only inside the view, so standing
    // there puts the cell in view too.
    const Cursor& cur = shown_.cursor;
    const std::uint32_t tick = screen.tick();
    if (!valid_ || !cur.known || tick != painted_tick_ + 1)
        return false;
    const int model_row = screen.row();
    const int model_col = screen.col();
    const int row = model_row - top_;
    const int col = model_col - left_;
    const auto [first, end] = screen.last_span();
    if (cur.row != row || cur.col != col - 1 || first != model_col - 1 || end != model_col ||
        screen.last_row() != model_row || col >= view_cols_ || screen.clears() != painted_clears_)
        return false;
    const char32_t ch = screen.cells(model_row)[first];
    char32_t& shown = shown_.shown[row][col - 1];
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else {
        char bytes[4];
        out.append(bytes, static_cast<std::size_t>(utf8::encode(ch, bytes) - bytes));
    }
    shown_.ink[row] =
        static_cast<std::uint8_t>(shown_.ink[row] + static_cast<int>(ch != U' ') - static_cast<int>(shown != U' '));
    shown = ch;
    shown_.used[row] = std::max<std::uint8_t>(shown_.used[row], static_cast<std::uint8_t>(col));
    shown_.cursor.col = col;
    painted_[model_row] = tick; // the version the change gave the row
    painted_tick_ = tick;
    return true;
}

void Painter::paint(const Screen& screen, std::string& out)
{
    if (paint_typed_key(screen, out))
        return;
    follow_cursor(screen);
    const Rows rows = rows_to_draw(screen);
    State& shown = shown_;
    if (!valid_) {
        out += clear_sequence;
        clear(shown);
        draw(screen, shown, Rows{true, -1}, out, Shares::none);
    } else if (screen.clears() != painted_clears_) {
        // After a clear, drawing on a cleared terminal may be shorter than
        // changing what it shows: try both, keep the shorter. The change is
        // drawn on the state itself, which then shows the model whichever
        // way wins; drawing afresh only writes its bytes. Drawing afresh
        // sends the clear and at least a byte for every cell that is not
        // blank: it is not tried where that alone is no shorter.
        by_change_.clear();
        // One row changed (the menu again after an invalid option): drawn
        // as a typed key's row is, its bytes shared with no draw afresh.
        if (rows.only >= 0)
            draw_changed_row(screen, shown, rows.only, by_change_);
        else
            draw(screen, shown, rows, by_change_, Shares::record);
        if (by_change_.size() > clear_sequence.size() + ink(shown)) {
            if (rows.only >= 0) {
                for (RowShare& share : shares_)
                    share.usable = false;
            }
            Cursor fresh_cursor{0, 0, true};
            std::array<std::uint8_t, screen_rows> fresh_used{};
            by_clear_.assign(clear_sequence);
            // given up once it is longer
            draw_afresh(screen, fresh_cursor, fresh_used, by_clear_, by_change_.size());
            if (by_clear_.size() < by_change_.size()) {
                // The state as a draw on the cleared terminal leaves it: the
                // same cells, each row's extent as drawn, the rows out of
                // view blank.
                shown.used = fresh_used;
                shown.cursor = fresh_cursor;
                for (int r = view_rows_; r < screen_rows; ++r)
                    blank_row(shown, r);
                out += by_clear_;
            } else {
                out += by_change_;
            }
        } else {
            out += by_change_;
        }
    } else if (rows.only >= 0) {
        draw_changed_row(screen, shown, rows.only, out);
    } else {
        draw(screen, shown, rows, out, Shares::none);
    }
    char place[16];
    const int row = screen.row() - top_;
    const char32_t* cells = screen.cells(screen.row()).data() + left_;
    out.append(place, static_cast<std::size_t>(move_to(place, shown.cursor, cells, row, screen.col() - left_) - place));
    valid_ = true;
    if (rows.only >= 0 && rows.only < view_rows_) {
        painted_[top_ + rows.only] = screen.version(top_ + rows.only);
    } else if (rows.only < 0) {
        for (int r = 0; r < screen_rows; ++r)
            painted_[r] = screen.version(r);
    }
    painted_tick_ = screen.tick();
    painted_clears_ = screen.clears();
    painted_top_ = top_;
    painted_left_ = left_;
}

} // namespace qvr
