#include "console/row_drawing.hpp"

#include <algorithm>
#include <cstring>

#include "console/plain_row.hpp"
#include "console/terminal_bytes.hpp"

namespace qvr {

namespace {

using terminal_bytes::erase_line;
using terminal_bytes::rewrite_is_shorter;
using terminal_bytes::shortest_move;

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

char* RowDrawing::move_to(char* p, TerminalCursor& cur, const char32_t* row_cells, int row, int col) const
{
    if (cur.known && cur.row == row) {
        if (cur.col == col)
            return p;
        if (col > cur.col && (col - cur.col <= shortest_move || rewrite_is_shorter(col - cur.col, row, col))) {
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
    cur = TerminalCursor{row, col, true};
    return terminal_bytes::write_move(p, row, col);
}

char* RowDrawing::draw_on_blank(const char32_t* model, int model_end, ShownRows& state, int r, char* p,
                                FirstMove* first_move) const
{
    const BlankRowDrawn drawn = write_on_blank(model, model_end, state.cursor, r, p, first_move);
    if (drawn.used > 0)
        state.take_row(r, model, drawn.used, drawn.ink);
    return drawn.end;
}

BlankRowDrawn RowDrawing::write_on_blank(const char32_t* model, int model_end, TerminalCursor& cur, int r, char* p,
                                         FirstMove* first_move) const
{
    // A whole row in view (the window is wide enough) read at once; plain
    // ASCII goes out as its bytes.
    if (view.left == 0) {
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
            terminal_bytes::write_cell(ch, p);
            ++c;
            continue;
        }
        // Blanks between words: rewritten where that is shorter than a
        // move, without a call to move_to for each gap.
        int next = c + 1;
        while (model[next] == U' ')
            ++next;
        const int gap = next - c;
        blanks += gap;
        if (gap <= shortest_move || rewrite_is_shorter(gap, r, next)) {
            p = std::fill_n(p, gap, ' ');
        } else {
            cur.col = c;
            p = move_to(p, cur, model, r, next);
        }
        c = next;
    }
    cur.stand_after(end, view.term_cols);
    return BlankRowDrawn{p, end, end - start - blanks};
}

BlankRowDrawn RowDrawing::write_plain_on_blank(const PlainRow& row, const char32_t* model, int model_end,
                                               TerminalCursor& cur, int r, char* p, FirstMove* first_move) const
{
    const CellMask ink = ~row.blanks & cell_range(0, model_end);
    if (ink == 0)
        return BlankRowDrawn{p, 0, 0};
    const int first = lowest_bit(ink);
    const int end = highest_bit(ink) + 1;
    p = move_to(p, cur, model, r, first);
    if (first_move != nullptr)
        *first_move = FirstMove{p, first};
    // Only a run longer than the shortest move can be shorter jumped than
    // rewritten; each is weighed as write_on_blank weighs a gap.
    static_assert(shortest_move == 3, "the runs below are of four blanks or more");
    const CellMask blanks = row.blanks & cell_range(first, end);
    CellMask runs = blanks & (blanks >> 1) & (blanks >> 2) & (blanks >> 3);
    int from = first;
    while (runs != 0) {
        const int start = lowest_bit(runs);
        const int next = lowest_bit(~blanks & cell_range(start, screen_cols)); // the row ends in a character
        if (!rewrite_is_shorter(next - start, r, next)) {
            p = std::copy(row.bytes + from, row.bytes + start, p);
            cur.col = start;
            p = move_to(p, cur, model, r, next);
            from = next;
        }
        runs &= ~cell_range(0, next);
    }
    p = std::copy(row.bytes + from, row.bytes + end, p);
    cur.stand_after(end, view.term_cols);
    return BlankRowDrawn{p, end, bit_count(ink)};
}

char* RowDrawing::erase_row(ShownRows& state, int r, char* p, const char32_t* model) const
{
    char32_t* shown = state.cells[r].data();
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

char* RowDrawing::draw_row(const char32_t* model, int model_used, ShownRows& state, int r, char* p,
                           FirstMove* first_move) const
{
    // Past both rows' written parts everything is blank.
    const int model_end = std::clamp(model_used, 0, view.cols);
    // On a blank row every cell that is not blank is drawn, and a row that
    // must become blank is erased: neither needs comparing.
    if (state.used[r] == 0)
        return draw_on_blank(model, model_end, state, r, p, first_move);
    if (model_end == 0)
        return erase_row(state, r, p, model);
    return draw_changes(model, model_end, state, r, p, first_move);
}

char* RowDrawing::draw_changes(const char32_t* model, int model_end, ShownRows& state, int r, char* p,
                               FirstMove* first_move) const
{
    char32_t* shown = state.cells[r].data();
    std::uint8_t& used = state.used[r];
    TerminalCursor& cur = state.cursor;
    const int bound = std::max<int>(used, model_end);
    // Only the cells from the first difference to the last can need
    // drawing.
    int c = first_difference(model, shown, bound);
    if (c == bound)
        return p;
    const int end = difference_end(model, shown, bound);
    const int want_last = last_non_blank(model, model_end); // the last cell the row must show
    const int have_last = last_non_blank(shown, used);
    for (;;) {
        while (c < end && model[c] == shown[c])
            ++c;
        if (c >= end)
            break;
        if (c > want_last && have_last - c >= static_cast<int>(erase_line.size())) {
            p = move_to(p, cur, model, r, c);
            p = std::copy(erase_line.begin(), erase_line.end(), p);
            // The row keeps the non-blank cells before c; count the shorter side.
            const int ink = state.ink[r];
            state.ink[r] =
                static_cast<std::uint8_t>(2 * c <= end ? ink_in(shown, c) : ink - ink_in(shown + c, end - c));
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
        p = state.set_cells(model, r, c, p, view.term_cols, [end, want_last, model, shown](int next) {
            return next < end && next <= want_last && model[next] != shown[next];
        });
        c = cur.col;
    }
    return p;
}

} // namespace qvr
