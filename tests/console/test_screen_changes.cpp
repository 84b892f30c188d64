// The screen model's change tracking: a row's version must change whenever
// its cells do (the painter skips rows whose version it has seen), and a
// screen cleared and drawn again as it was keeps its versions, so that a
// redrawn menu costs nothing to paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "console/screen.hpp"

using qvr::Screen;
using qvr::screen_cols;
using qvr::screen_rows;

namespace {

// A version has meaning here only against an earlier one of the same row, so the tests take a
// snapshot of the whole screen at two moments and compare row by row.
std::array<std::uint32_t, screen_rows> versions(Screen& screen)
{
    std::array<std::uint32_t, screen_rows> out{};
    for (int r = 0; r < screen_rows; ++r)
        out[r] = screen.version(r);
    return out;
}

// The expected texts rely on trailing blanks being left off and leading ones kept: an untouched
// row reads as "", while "Find" written from the third column reads as "  Find".
std::array<std::string, screen_rows> texts(Screen& screen)
{
    std::array<std::string, screen_rows> out;
    for (int r = 0; r < screen_rows; ++r)
        out[r] = screen.text(r);
    return out;
}

// Neither clears nor homes: the lines start wherever the cursor stands. Each line is ended, so
// seven lines drawn from the top leave the cursor at the start of row 7.
void draw_lines(Screen& screen, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        screen.write(line);
        screen.endline();
    }
}

// Rows 2 and 5 are blank, so a redraw that leaves them out does not change them: "fewer lines"
// lists rows 3, 4 and 6 but not 5.
const std::vector<std::string> menu = {"               ***************************",
                                       "               *   QVR (ROM) Info Tool   *",
                                       "",
                                       "1.Find ROM Info (Name)",
                                       "6.Exit",
                                       "",
                                       "Press the # of your option and [ENTER]"};

// One way of drawing after the menu was cleared. Rows count from 0, and a row among the first
// eight that is not in the changed list must keep its version, so a needless change fails as
// surely as a missed one.
struct RedrawCase {
    const char* what;
    std::function<void(Screen&)> redraw; // after a clear of the menu
    std::vector<int> changed;            // rows whose version must change
    std::array<std::string, 8> expected; // the first rows' text afterwards
};

TEST(ScreenChanges, RedrawAfterAClearChangesOnlyWhatDiffers)
{
    const RedrawCase cases[] = {
        {"the same lines",
         [](Screen& s) { draw_lines(s, menu); },
         {},
         {menu[0], menu[1], "", menu[3], menu[4], "", menu[6], ""}},
        {"a shorter first line",
         [](Screen& s) {
             draw_lines(s, {"               ****"});
             // Columns and rows count from 1 here, so this is the start of row index 1, where the
             // cursor already stands after the one line above.
             s.move(1, 2);
             draw_lines(s, {menu.begin() + 1, menu.end()});
         },
         {0},
         {"               ****", menu[1], "", menu[3], menu[4], "", menu[6], ""}},
        {"a longer line",
         [](Screen& s) {
             draw_lines(s, {menu[0], menu[1], "", "1.Find ROM Info (Name) and more", menu[4], "", menu[6]});
         },
         {3},
         {menu[0], menu[1], "", "1.Find ROM Info (Name) and more", menu[4], "", menu[6], ""}},
        {"fewer lines",
         [](Screen& s) {
             draw_lines(s, {menu[0], menu[1]});
         },
         {3, 4, 6},
         {menu[0], menu[1], "", "", "", "", "", ""}},
        {"a line started further right",
         [](Screen& s) {
             // Lands on row index 3, cell 2, where the menu's "1.Find" already had "Find". The
             // four cells written are as before; the row differs only because "1." is now blank,
             // and that alone must change its version.
             s.move(3, 4);
             s.write("Find");
         },
         {0, 1, 3, 4, 6},
         {"", "", "", "  Find", "", "", "", ""}},
        {"a character beyond ASCII at the end of the same text",
         [](Screen& s) {
             // The first 22 cells match the old row, so only the character added in cell 22 makes
             // the difference.
             draw_lines(s, {menu[0], menu[1], "", "1.Find ROM Info (Name)\u00e9"});
         },
         {3, 4, 6},
         {menu[0], menu[1], "", "1.Find ROM Info (Name)\u00e9", "", "", "", ""}},
        {"a key echoed and rubbed out",
         [](Screen& s) {
             draw_lines(s, menu);
             // Row 7 is blank before and after, yet its version must differ: an edit that is
             // undone still counts, unlike a clear followed by the same text.
             s.put(U'7');
             s.backspace();
         },
         {7},
         {menu[0], menu[1], "", menu[3], menu[4], "", menu[6], ""}},
        {"cleared twice, something else between",
         [](Screen& s) {
             draw_lines(s, {"***", "* No info *", "***"});
             // Rows 3, 4 and 6 are cleared a second time without having been redrawn, and must
             // still get their old versions back once the menu is drawn.
             s.clear();
             draw_lines(s, menu);
         },
         {0, 1, 2}, // the rows the box changed; the rest is as it was
         {menu[0], menu[1], "", menu[3], menu[4], "", menu[6], ""}},
    };
    for (const RedrawCase& c : cases) {
        Screen screen;
        draw_lines(screen, menu);
        // Taken with the menu on the screen, before the clear, since the redraw is measured
        // against the menu and not against a blank screen.
        const auto before = versions(screen);
        screen.clear();
        c.redraw(screen);
        const auto after = versions(screen);
        const auto shown = texts(screen);
        for (int r = 0; r < 8; ++r) {
            EXPECT_EQ(shown[r], c.expected[r]) << c.what << ", row " << r;
            const bool changed = std::find(c.changed.begin(), c.changed.end(), r) != c.changed.end();
            EXPECT_EQ(after[r] != before[r], changed) << c.what << ", row " << r;
        }
    }
}

// The cells as a plain model keeps them: every change at once, no tracking.
class PlainScreen {
public:
    // The rows start as empty strings; clear() gives them their full width, without which put()
    // would index past their end.
    PlainScreen() { clear(); }
    void clear()
    {
        for (auto& row : cells_)
            row.assign(screen_cols, U' ');
        col_ = row_ = 0;
    }
    void move(int col, int row)
    {
        // Out-of-range positions are pulled to the nearest edge before the change to counting from
        // 0: column 0 gives cell 0, column 81 gives cell 79.
        col_ = std::clamp(col, 1, screen_cols) - 1;
        row_ = std::clamp(row, 1, screen_rows) - 1;
    }
    void put(char32_t ch)
    {
        cells_[row_][col_] = ch;
        // Wraps as soon as the last column is filled, not at the next character, so col_ is always
        // a valid index between calls; on the bottom row this scrolls at once.
        if (++col_ == screen_cols)
            endline();
    }
    void endline()
    {
        col_ = 0;
        if (++row_ == screen_rows) {
            // Dropping the top row and adding a blank one keeps the row count at screen_rows, and
            // the cursor stays on the last row.
            cells_.erase(cells_.begin());
            cells_.emplace_back(screen_cols, U' ');
            row_ = screen_rows - 1;
        }
    }
    void backspace()
    {
        if (col_ > 0) {
            --col_;
        } else if (row_ > 0) {
            --row_;
            col_ = screen_cols - 1;
        }
        // Runs even when the cursor could not move: at the top left, the cell under it is blanked.
        cells_[row_][col_] = U' ';
    }
    const std::u32string& row(int r) const { return cells_[r]; }

private:
    std::vector<std::u32string> cells_ = std::vector<std::u32string>(screen_rows);
    int col_ = 0;
    int row_ = 0;
};

std::u32string cells_of(Screen& screen, int r)
{
    const auto& row = screen.cells(r);
    return {row.begin(), row.end()};
}

// Random work, cleared often and drawn again much as it was: the cells
// always match the plain model, every cell past used() is blank, and a row
// whose cells changed has a new version.
TEST(ScreenChanges, RandomWorkKeepsCellsAndVersionsTrue)
{
    constexpr std::string_view words[] = {"Option: ",
                                          "1.Find ROM Info (Name)",
                                          "***************************",
                                          "\u00e9t\u00e9",
                                          "x",
                                          "",
                                          "Press the # of your option and [ENTER]"};
    std::mt19937 random(2024); // NOLINT(cert-msc32-c,cert-msc51-cpp): a fixed seed makes a failure repeatable
    Screen screen;
    PlainScreen plain;
    auto seen_versions = versions(screen);
    std::vector<std::u32string> seen_cells(screen_rows);
    for (int r = 0; r < screen_rows; ++r)
        seen_cells[r] = plain.row(r);
    for (int step = 0; step < 20000; ++step) {
        switch (random() % 9) {
        case 0:
            if (random() % 4 == 0) {
                screen.clear();
                plain.clear();
            }
            break;
        case 1:
            screen.endline();
            plain.endline();
            break;
        case 2:
            screen.backspace();
            plain.backspace();
            break;
        case 3: {
            // The ranges reach one past each edge, 0 to 81 and 0 to 26, so that the clamping of
            // both models is compared too.
            const int col = static_cast<int>(random() % 82);
            const int row = static_cast<int>(random() % 27);
            screen.move(col, row);
            plain.move(col, row);
            break;
        }
        case 4: {
            const char32_t ch = random() % 2 == 0 ? U'q' : U'\u20ac';
            screen.put(ch);
            plain.put(ch);
            break;
        }
        default: {
            const std::string_view text = words[random() % std::size(words)];
            screen.write(text);
            for (std::size_t pos = 0; pos < text.size();) {
                const auto lead = static_cast<unsigned char>(text[pos]);
                if (lead < 0x80) {
                    plain.put(lead);
                    ++pos;
                } else { // the two-byte characters of the words above
                    // Joins five bits of the first byte and six of the second: C3 A9 gives 3 << 6
                    // | 0x29 = E9. A word with a longer character would be decoded wrongly here.
                    plain.put(((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[pos + 1]) & 0x3Fu));
                    pos += 2;
                }
            }
        }
        }
        // Checks about one step in three, so several edits, clears and scrolls can pile up between
        // two looks, and the version must still tell the rows apart.
        if (random() % 3 != 0)
            continue;
        const auto now = versions(screen);
        for (int r = 0; r < screen_rows; ++r) {
            const std::u32string cells = cells_of(screen, r);
            ASSERT_EQ(cells, plain.row(r)) << "step " << step << ", row " << r;
            // Catches a used() that is too small; one that is larger than needed passes.
            for (int c = screen.used(r); c < screen_cols; ++c)
                ASSERT_EQ(cells[c], U' ') << "step " << step << ", row " << r << ", past used";
            // Tested one way only: a new version over unchanged cells is allowed, as after a key
            // typed and rubbed out.
            if (cells != seen_cells[r]) {
                ASSERT_NE(now[r], seen_versions[r]) << "step " << step << ", row " << r << " changed unseen";
            }
            seen_cells[r] = cells;
        }
        // Replaced only after the loop, which still needs the old versions; cells and versions
        // then describe the same moment for the next check.
        seen_versions = now;
    }
}

} // namespace
