#pragma once
// Brings a terminal from what it shows to what the screen model holds, with
// as few bytes as it can: changed cells only, an erase to the end of a line
// where that is shorter, one clear sequence where that is shorter, and the
// cursor placed where the model has it.

#include <array>
#include <cstdint>
#include <string>

#include "console/screen.hpp"

namespace qvr {

struct PlainRow;

class Painter {
public:
    Painter();

    // The terminal's size; the next paint draws everything afresh. A window
    // smaller than the model shows the band of rows and columns that holds
    // the cursor.
    void resize(int cols, int rows);
    // Appends the bytes that update the terminal to out.
    void paint(const Screen& screen, std::string& out);

    int top() const { return top_; }
    int left() const { return left_; }

private:
    using Grid = std::array<std::array<char32_t, screen_cols>, screen_rows>;
    struct Cursor {
        int row = 0;
        int col = 0;
        bool known = false;
    };
    struct State {
        Grid shown;
        // Every cell of a row from this column on is blank.
        std::array<std::uint8_t, screen_rows> used{};
        // The cells of a row that are not blank.
        std::array<std::uint8_t, screen_rows> ink{};
        Cursor cursor;
    };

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
        Cursor exit;
    };
    enum class Shares { none, record };
    struct FirstMove {
        char* end = nullptr;
        int col = 0;
    };
    // What a draw on a blank row wrote: its bytes' end, and the row's
    // extent and cells not blank once drawn.
    struct BlankRowDrawn {
        char* end = nullptr;
        int used = 0;
        int ink = 0;
    };

    // Makes the state what a terminal shows right after the clear sequence.
    static void clear(State& state);
    static void blank_row(State& state, int r);
    // The cells of the rows in view that are not blank.
    std::size_t ink(const State& state) const;
    void follow_cursor(const Screen& screen);
    Rows rows_to_draw(const Screen& screen) const;
    void draw(const Screen& screen, State& state, Rows rows, std::string& out, Shares shares);
    // The bytes that draw the view on a cleared terminal, after the clear,
    // given up between rows once out holds more than budget bytes. Only
    // the bytes and the cursor are kept: once drawn by change, the state
    // shows the model's cells already. used learns each row's extent as a
    // draw on a blank row leaves it.
    void draw_afresh(const Screen& screen, Cursor& cur, std::array<std::uint8_t, screen_rows>& used, std::string& out,
                     std::size_t budget) const;
    // A typed key echoed where the terminal's cursor stands, without the
    // bookkeeping of a frame; false where that does not apply.
    bool paint_typed_key(const Screen& screen, std::string& out);
    // The one row that changed since the last paint (a typed key, or the
    // menu shown again), without the bookkeeping of a whole frame.
    void draw_changed_row(const Screen& screen, State& state, int r, std::string& out) const;
    // draw_row for a row whose only change since the last paint lies in
    // cell c.
    char* draw_cell(const char32_t* model, State& state, int r, int c, char* p) const;
    // Writes at p the bytes that bring row r of the state to the model's
    // cells and returns their end; first_move learns where the first cursor
    // move ended.
    char* draw_row(const char32_t* model, int model_used, State& state, int r, char* p, FirstMove* first_move) const;
    // draw_row for a row that differs from what the state shows, cells up
    // to model_end.
    char* draw_changes(const char32_t* model, int model_end, State& state, int r, char* p, FirstMove* first_move) const;
    // draw_row for a model row that is blank where the state's is not.
    char* erase_row(State& state, int r, char* p, const char32_t* model) const;
    // draw_row for a row the state shows blank: the model's cells up to
    // model_end, drawn without comparing.
    char* draw_on_blank(const char32_t* model, int model_end, State& state, int r, char* p,
                        FirstMove* first_move) const;
    // The bytes of draw_on_blank alone, the cells left to the caller.
    BlankRowDrawn write_on_blank(const char32_t* model, int model_end, Cursor& cur, int r, char* p,
                                 FirstMove* first_move) const;
    // write_on_blank for a row of plain ASCII read whole.
    BlankRowDrawn write_plain_on_blank(const PlainRow& row, const char32_t* model, int model_end, Cursor& cur, int r,
                                       char* p, FirstMove* first_move) const;
    // Writes at p the bytes that take the cursor to row, col (rewriting a
    // small gap of the row's cells where that is shorter) and returns the
    // end of what it wrote.
    char* move_to(char* p, Cursor& cur, const char32_t* row_cells, int row, int col) const;

    int term_cols_ = screen_cols;
    int term_rows_ = screen_rows;
    int view_cols_ = screen_cols; // cells of the model the terminal can show
    int view_rows_ = screen_rows;
    int top_ = 0; // the first model row and column shown
    int left_ = 0;
    bool valid_ = false;
    // What the terminal shows.
    State shown_; // blanked by the constructor, not zeroed first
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
