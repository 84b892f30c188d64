#include "console/painter.hpp"

#include <algorithm>
#include <cstring>

#include "console/byte_batch.hpp"
#include "console/terminal_bytes.hpp"

namespace qvr {

using terminal_bytes::clear_screen;

Painter::Painter()
{
    // Whole rows copied from a blank one rather than each cell filled: the
    // painter is made at every start.
    shown_.cells.fill(blank_cells);
}

void Painter::resize(int cols, int rows)
{
    drawing_.view.term_cols = cols > 0 ? cols : screen_cols;
    drawing_.view.term_rows = rows > 0 ? rows : screen_rows;
    drawing_.view.cols = std::min(drawing_.view.term_cols, screen_cols);
    drawing_.view.rows = std::min(drawing_.view.term_rows, screen_rows);
    valid_ = false;
    // A resized terminal may have moved its cursor: known again once the
    // next paint has drawn afresh, and until then no key is echoed alone.
    shown_.cursor.known = false;
}

void Painter::follow_cursor(const Screen& screen)
{
    // The band starts as near the top left as it can while it holds the
    // cursor, so the start of a screen stays in sight whenever it may.
    drawing_.view.top = std::max(0, screen.row() - drawing_.view.rows + 1);
    drawing_.view.left = std::max(0, screen.col() - drawing_.view.cols + 1);
}

std::size_t Painter::ink(const ShownRows& state) const
{
    std::size_t total = 0;
    for (int r = 0; r < drawing_.view.rows; ++r)
        total += state.ink[r];
    return total;
}

void Painter::draw(Screen& screen, ShownRows& state, Rows rows, std::string& out, Shares shares)
{
    // Written through the batch, which cppcheck does not follow.
    // cppcheck-suppress unassignedVariable
    char buffer[4096];
    ByteBatch batch{out, buffer};
    char* p = batch.begin();
    const int first = rows.only < 0 ? 0 : rows.only;
    const int last = rows.only < 0 ? drawing_.view.rows : std::min(rows.only + 1, drawing_.view.rows);
    if (shares == Shares::record) {
        for (RowShare& share : shares_)
            share.usable = false;
    }
    for (int r = first; r < last; ++r) {
        const int model_row = drawing_.view.top + r;
        if (!rows.all && painted_[model_row] == screen.version(model_row))
            continue;
        const int model_used = screen.used(model_row) - drawing_.view.left;
        // A row blank in both needs nothing: most rows of a short screen.
        if (model_used <= 0 && state.used[r] == 0)
            continue;
        p = batch.room_for_row(p);
        const char32_t* model = screen.cells(model_row).data() + drawing_.view.left;
        // A row drawn again as it was (the menu after an invalid option)
        // costs one comparison. A blank row needs none: drawing on it
        // looks at each cell once anyway.
        const bool was_blank = state.used[r] == 0;
        const int bound = std::max<int>(state.used[r], std::clamp(model_used, 0, drawing_.view.cols));
        if (!was_blank &&
            std::memcmp(model, state.cells[r].data(), static_cast<std::size_t>(bound) * sizeof(char32_t)) == 0)
            continue;
        FirstMove first_move;
        p = drawing_.draw_row(model, model_used, state, r, p, &first_move);
        if (shares == Shares::record && was_blank && first_move.end != nullptr)
            shares_[r] = RowShare{true, first_move.col, batch.offset(first_move.end), batch.offset(p), state.cursor};
    }
    batch.flush(p);
}

void Painter::draw_afresh(Screen& screen, TerminalCursor& cur, std::array<std::uint8_t, screen_rows>& used,
                          std::string& out, std::size_t budget) const
{
    // Written through the batch, which cppcheck does not follow.
    // cppcheck-suppress unassignedVariable
    char buffer[4096];
    ByteBatch batch{out, buffer};
    char* p = batch.begin();
    used.fill(0);
    for (int r = 0; r < drawing_.view.rows && batch.offset(p) <= budget; ++r) {
        const int model_row = drawing_.view.top + r;
        const int model_used = screen.used(model_row) - drawing_.view.left;
        if (model_used <= 0)
            continue;
        p = batch.room_for_row(p);
        const char32_t* model = screen.cells(model_row).data() + drawing_.view.left;
        const RowShare& share = shares_[r];
        if (share.usable) {
            // On a blank row both ways draw the same bytes once the cursor
            // stands at the first of them: take them from the draw by change.
            p = drawing_.move_to(p, cur, model, r, share.first);
            p = std::copy_n(by_change_.data() + share.from, share.to - share.from, p);
            used[r] = shown_.used[r];
            cur = share.exit;
            continue;
        }
        const BlankRowDrawn drawn =
            drawing_.write_on_blank(model, std::min(model_used, drawing_.view.cols), cur, r, p, nullptr);
        p = drawn.end;
        used[r] = static_cast<std::uint8_t>(drawn.used);
    }
    batch.flush(p);
}

void Painter::draw_changed_row(Screen& screen, ShownRows& state, int r, std::string& out) const
{
    const int model_row = drawing_.view.top + r;
    if (r >= drawing_.view.rows || painted_[model_row] == screen.version(model_row))
        return;
    // Written through the batch, which cppcheck does not follow.
    // cppcheck-suppress unassignedVariable
    char buffer[row_room];
    ByteBatch batch{out, buffer};
    const char32_t* model = screen.cells(model_row).data() + drawing_.view.left;
    const ScreenChange& change = screen.last_change();
    // A typed key or a backspace: one change, to one cell, since the last paint.
    const bool one_cell = change.tick == painted_tick_ + 1 && change.end - change.first == 1;
    batch.flush(one_cell ? drawing_.draw_cell(model, state, r, change.first - drawing_.view.left, batch.begin())
                         : drawing_.draw_row(model, screen.used(model_row) - drawing_.view.left, state, r,
                                             batch.begin(), nullptr));
}

Painter::Rows Painter::rows_to_draw(Screen& screen) const
{
    if (drawing_.view.top != painted_top_ || drawing_.view.left != painted_left_)
        return Rows{true, -1};
    // Nothing but one row changed since the last paint (a typed key, or
    // the menu drawn again after an invalid option): look at that row
    // alone.
    const ScreenChange& change = screen.last_change();
    const std::uint32_t since = change.row_since;
    if (painted_tick_ - since <= change.tick - since) {
        const int row = change.row - drawing_.view.top;
        return Rows{false, row >= 0 && row < drawing_.view.rows ? row : drawing_.view.rows};
    }
    return Rows{false, -1};
}

bool Painter::paint_typed_key(Screen& screen, std::string& out)
{
    // One change, to the cell just left of the cursor, where the terminal's
    // cursor stands: the character alone brings the terminal up to date.
    // The terminal's cursor is known only inside the view, so standing
    // there puts the cell in view too.
    const TerminalCursor& cur = shown_.cursor;
    const ScreenChange& change = screen.last_change();
    const std::uint32_t tick = change.tick;
    if (!cur.known || tick != painted_tick_ + 1)
        return false;
    const int model_row = screen.row();
    const int model_col = screen.col();
    const int row = model_row - drawing_.view.top;
    const int col = model_col - drawing_.view.left;
    if (cur.row != row || cur.col != col - 1 || change.first != model_col - 1 || change.end != model_col ||
        change.row != model_row || col >= drawing_.view.cols || screen.clears() != painted_clears_)
        return false;
    shown_.set_cell(screen.cells(model_row).data() + drawing_.view.left, row, col - 1, &out, drawing_.view.term_cols);
    painted_[model_row] = tick; // the version the change gave the row
    painted_tick_ = tick;
    return true;
}

inline void Painter::paint_after_clear(Screen& screen, Rows rows, std::string& out)
{
    // Drawing on a cleared terminal may be shorter than changing what it
    // shows: try both, keep the shorter. The change is drawn on the state
    // itself, which then shows the model whichever way wins; drawing
    // afresh only writes its bytes. Drawing afresh sends the clear and at
    // least a byte for every cell that is not blank: it is not tried where
    // that alone is no shorter.
    by_change_.clear();
    // One row changed (the menu again after an invalid option): drawn as a
    // typed key's row is, its bytes shared with no draw afresh.
    if (rows.only >= 0)
        draw_changed_row(screen, shown_, rows.only, by_change_);
    else
        draw(screen, shown_, rows, by_change_, Shares::record);
    if (by_change_.size() <= clear_screen.size() + ink(shown_)) {
        out += by_change_;
        return;
    }
    if (rows.only >= 0) {
        for (RowShare& share : shares_)
            share.usable = false;
    }
    TerminalCursor fresh_cursor{0, 0, true};
    std::array<std::uint8_t, screen_rows> fresh_used{};
    by_clear_.assign(clear_screen);
    // given up once it is longer
    draw_afresh(screen, fresh_cursor, fresh_used, by_clear_, by_change_.size());
    if (by_clear_.size() >= by_change_.size()) {
        out += by_change_;
        return;
    }
    // The state as a draw on the cleared terminal leaves it: the same
    // cells, each row's extent as drawn, the rows out of view blank.
    shown_.used = fresh_used;
    shown_.cursor = fresh_cursor;
    for (int r = drawing_.view.rows; r < screen_rows; ++r)
        shown_.blank_row(r);
    out += by_clear_;
}

inline void Painter::painted(Screen& screen, Rows rows)
{
    valid_ = true;
    if (rows.only >= 0 && rows.only < drawing_.view.rows) {
        painted_[drawing_.view.top + rows.only] = screen.version(drawing_.view.top + rows.only);
    } else if (rows.only < 0) {
        for (int r = 0; r < screen_rows; ++r)
            painted_[r] = screen.version(r);
    }
    painted_tick_ = screen.last_change().tick;
    painted_clears_ = screen.clears();
    painted_top_ = drawing_.view.top;
    painted_left_ = drawing_.view.left;
}

void Painter::paint(Screen& screen, std::string& out)
{
    if (paint_typed_key(screen, out))
        return;
    follow_cursor(screen);
    const Rows rows = rows_to_draw(screen);
    if (!valid_) {
        out += clear_screen;
        shown_.clear();
        draw(screen, shown_, Rows{true, -1}, out, Shares::none);
    } else if (screen.clears() != painted_clears_) {
        paint_after_clear(screen, rows, out);
    } else if (rows.only >= 0) {
        draw_changed_row(screen, shown_, rows.only, out);
    } else {
        draw(screen, shown_, rows, out, Shares::none);
    }
    char place[16];
    const int row = screen.row() - drawing_.view.top;
    const char32_t* cells = screen.cells(screen.row()).data() + drawing_.view.left;
    out.append(place,
               static_cast<std::size_t>(
                   drawing_.move_to(place, shown_.cursor, cells, row, screen.col() - drawing_.view.left) - place));
    painted(screen, rows);
}

} // namespace qvr
