#pragma once
// Brings a terminal from what it shows to what the screen model holds, with
// as few bytes as it can: changed cells only, an erase to the end of a line
// where that is shorter, one clear sequence where that is shorter, and the
// cursor placed where the model has it. Here is the choice among those
// ways; row_drawing.hpp draws a row, terminal_bytes.hpp writes the bytes.

#include <array>
#include <cstdint>
#include <string>

#include "console/row_drawing.hpp"
#include "console/screen.hpp"
#include "console/shown_rows.hpp"

namespace qvr {

class Painter {
public:
    Painter();

    // The terminal's size; the next paint draws everything afresh. A window
    // smaller than the model shows the band of rows and columns that holds
    // the cursor.
    void resize(int cols, int rows);
    // Appends the bytes that update the terminal to out.
    void paint(Screen& screen, std::string& out);

    int top() const { return drawing_.view.top; }
    int left() const { return drawing_.view.left; }

private:
    // Which rows a draw looks at: all of them, or those whose version
    // changed since the last paint; of those, only one when only is >= 0.
    struct Rows {
        bool all = false;
        int only = -1;
    };
    // What a draw on a blank row sent once the cursor stood at its first
    // changed cell, so that a draw afresh can send the same.
    struct RowShare {
        bool usable = false;
        int first = 0;
        std::size_t from = 0; // the bytes in by_change_
        std::size_t to = 0;
        TerminalCursor exit;
    };
    enum class Shares { none, record };

    // The cells of the rows in view that are not blank.
    std::size_t ink(const ShownRows& state) const;
    void follow_cursor(const Screen& screen);
    Rows rows_to_draw(Screen& screen) const;
    void draw(Screen& screen, ShownRows& state, Rows rows, std::string& out, Shares shares);
    // The bytes that draw the view on a cleared terminal, after the clear,
    // given up between rows once out holds more than budget bytes. Only
    // the bytes and the cursor are kept: once drawn by change, the state
    // shows the model's cells already. used learns each row's extent as a
    // draw on a blank row leaves it.
    void draw_afresh(Screen& screen, TerminalCursor& cur, std::array<std::uint8_t, screen_rows>& used, std::string& out,
                     std::size_t budget) const;
    // A typed key echoed where the terminal's cursor stands, without the
    // bookkeeping of a frame; false where that does not apply.
    bool paint_typed_key(Screen& screen, std::string& out);
    // The one row that changed since the last paint (a typed key, or the
    // menu shown again), without the bookkeeping of a whole frame.
    void draw_changed_row(Screen& screen, ShownRows& state, int r, std::string& out) const;
    // After a clear of the model: the shorter of changing what the
    // terminal shows and drawing it afresh. Both are parts of paint(),
    // inline there.
    inline void paint_after_clear(Screen& screen, Rows rows, std::string& out);
    // Records the rows a paint brought up to date.
    inline void painted(Screen& screen, Rows rows);

    RowDrawing drawing_; // and the view it draws in
    bool valid_ = false;
    // What the terminal shows.
    ShownRows shown_; // blanked by the constructor, not zeroed first
    std::string by_change_;
    std::string by_clear_;
    std::array<RowShare, screen_rows> shares_{};
    std::array<std::uint32_t, screen_rows> painted_{};
    std::uint32_t painted_tick_ = 0;
    std::uint32_t painted_clears_ = 0;
    int painted_top_ = 0;
    int painted_left_ = 0;
};

} // namespace qvr
