#pragma once
// Whether a terminal shows what a painter was asked to draw: the band of
// the model at the painter's offsets, the rest blank, every character
// (beyond ASCII too) in its cell, and the cursor where the model's is.

#include <algorithm>
#include <string>

#include "console/painter.hpp"
#include "console/screen.hpp"
#include "console/utf8.hpp"
#include "support/vt_model.hpp"

namespace qvr::test {

// Empty when the terminal of cols x rows shows the model; otherwise what differs.
inline std::string terminal_mismatch(Screen& screen, const Painter& painter, const VtModel& term, int cols, int rows)
{
    const int view_cols = std::min(cols, screen_cols);
    const int view_rows = std::min(rows, screen_rows);
    const int top = painter.top();
    const int left = painter.left();
    if (top < 0 || left < 0 || top + view_rows > screen_rows || left + view_cols > screen_cols)
        return "the painter's band lies off the model";
    for (int r = 0; r < rows; ++r) {
        std::string want;
        if (r < view_rows) {
            int end = view_cols;
            while (end > 0 && screen.at(left + end - 1, top + r) == U' ')
                --end;
            for (int c = 0; c < end; ++c)
                utf8::append(want, screen.at(left + c, top + r));
        }
        const std::string shown = term.row(r);
        if (shown != want)
            return "terminal row " + std::to_string(r + 1) + " shows '" + shown + "', the model '" + want + "'";
    }
    if (term.wrap_pending() || term.row_index() != screen.row() - top || term.col() != screen.col() - left)
        return "the terminal's cursor is not where the model's is";
    return {};
}

} // namespace qvr::test
