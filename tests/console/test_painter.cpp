// The painter: what it sends must make a real terminal show the model, at
// the least cost.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "console/painter.hpp"
#include "console/screen.hpp"
#include "support/terminal_check.hpp"
#include "support/vt_model.hpp"

using qvr::Painter;
using qvr::Screen;
using qvr::test::VtModel;

namespace {

class PainterFixture : public ::testing::Test {
protected:
    void open(int cols, int rows)
    {
        term_ = VtModel(cols, rows);
        painter_.resize(cols, rows);
        cols_ = cols;
        rows_ = rows;
    }

    // Paints and feeds the bytes to the terminal; returns the byte count.
    std::size_t paint()
    {
        std::string out;
        painter_.paint(screen_, out);
        EXPECT_TRUE(term_.feed(out)) << term_.error();
        return out.size();
    }

    // The terminal shows the model's band at the painter's offsets, the rest
    // blank, and its cursor stands where the model's does.
    void expect_shows_model() { EXPECT_EQ(qvr::test::terminal_mismatch(screen_, painter_, term_, cols_, rows_), ""); }

    Screen screen_;
    Painter painter_;
    VtModel term_{80, 25};
    int cols_ = 80;
    int rows_ = 25;
};

void draw_menu(Screen& s)
{
    s.clear();
    for (const char* line : {"               ***************************", "               *   QVR (ROM) Info Tool   *",
                             "               ***************************", "", "   BETA VERSION!", "", "1.Find",
                             "2.Find", "3.HELP", "4.About", "5.Credits", "6.Exit", "", "Press the #", ""}) {
        s.write(line);
        s.endline();
    }
    s.write("Option: ");
}

TEST_F(PainterFixture, FirstFrameClearsAndDraws)
{
    draw_menu(screen_);
    const std::size_t bytes = paint();
    expect_shows_model();
    EXPECT_LT(bytes, 300u);
}

TEST_F(PainterFixture, EchoedKeyIsTheCharacterAlone)
{
    draw_menu(screen_);
    paint();
    screen_.put(U'7');
    std::string out;
    painter_.paint(screen_, out);
    EXPECT_EQ(out, "7");
    screen_.put(U'\u00e9');
    out.clear();
    painter_.paint(screen_, out);
    EXPECT_EQ(out, "\xc3\xa9");
}

TEST_F(PainterFixture, UnchangedMenuRedrawIsCheap)
{
    draw_menu(screen_);
    paint();
    screen_.put(U'7');
    paint();
    screen_.endline();
    paint();
    draw_menu(screen_); // the menu again after an invalid option
    EXPECT_LE(paint(), 24u);
    expect_shows_model();
}

TEST_F(PainterFixture, NothingChangedSendsNothing)
{
    draw_menu(screen_);
    paint();
    EXPECT_EQ(paint(), 0u);
}

TEST_F(PainterFixture, LastColumnAndScrolling)
{
    screen_.move(1, 25);
    screen_.write(std::string(79, 'x'));
    paint();
    expect_shows_model();
    screen_.write("yz"); // 'y' in column 80 scrolls; 'z' starts the new row
    paint();
    expect_shows_model();
}

TEST_F(PainterFixture, SmallerWindowShowsTheBandWithTheCursor)
{
    open(80, 24);
    for (int i = 1; i <= 25; ++i) {
        screen_.write("row " + std::to_string(i));
        if (i < 25)
            screen_.endline();
    }
    paint();
    EXPECT_EQ(painter_.top(), 1);
    expect_shows_model();
    EXPECT_EQ(term_.row(23), "row 25");
    screen_.clear();
    screen_.write("top");
    paint();
    EXPECT_EQ(painter_.top(), 0);
    expect_shows_model();
}

TEST_F(PainterFixture, NarrowWindowFollowsTheCursorAcross)
{
    open(40, 25);
    screen_.write(std::string(60, 'a') + "bc");
    paint();
    expect_shows_model();
    EXPECT_EQ(term_.col(), 39);
    EXPECT_EQ(painter_.left(), 62 - 39);
}

TEST_F(PainterFixture, LargerWindowKeepsTheRestBlank)
{
    open(100, 40);
    draw_menu(screen_);
    paint();
    expect_shows_model();
}

// Random work on the model, painted now and then, must always leave the
// terminal showing the model, whatever the window size.
TEST_F(PainterFixture, RandomEditsStayInStep)
{
    const std::pair<int, int> sizes[] = {{80, 25}, {80, 24}, {40, 10}, {120, 50}, {80, 1}, {1, 25}};
    std::mt19937 random(12345); // NOLINT(cert-msc32-c,cert-msc51-cpp): a fixed seed makes a failure repeatable
    for (auto [cols, rows] : sizes) {
        screen_ = Screen();
        painter_ = Painter();
        open(cols, rows);
        for (int step = 0; step < 3000; ++step) {
            switch (random() % 8) {
            case 0:
                if (random() % 20 == 0)
                    screen_.clear();
                break;
            case 1: screen_.endline(); break;
            case 2: screen_.backspace(); break;
            case 3: screen_.move(static_cast<int>(random() % 80) + 1, static_cast<int>(random() % 25) + 1); break;
            case 4:
                if (random() % 50 == 0) {
                    painter_.resize(cols, rows); // a resize repaints everything
                }
                break;
            default: {
                // ASCII and characters beyond it that a terminal draws in one cell.
                constexpr std::string_view wider[] = {"\u00e9", "\u00df", "\u03a9", "\u0416", "\u20ac"};
                std::string text;
                for (auto n = random() % 12; n > 0; --n) {
                    if (random() % 4 == 0)
                        text += wider[random() % std::size(wider)];
                    else
                        text += static_cast<char>('!' + random() % 90);
                }
                screen_.write(text);
            }
            }
            if (random() % 3 == 0) {
                paint();
                expect_shows_model();
                if (HasFailure())
                    return;
            }
        }
    }
}

// Keys typed and rubbed out one at a time, painted after each, as at a
// prompt: the echo is the character alone wherever the terminal's cursor
// already stands, and the terminal follows the model at the band's edges,
// the last column and the last row too.
TEST_F(PainterFixture, TypingAndRubbingOutStayInStep)
{
    const std::pair<int, int> sizes[] = {{80, 25}, {40, 10}, {1, 25}, {80, 1}, {9, 3}};
    constexpr char32_t keys[] = {U'a', U'7', U'\u00e9', U'\u20ac', U'\U0001D400', U' '};
    std::mt19937 random(2024); // NOLINT(cert-msc32-c,cert-msc51-cpp): a fixed seed makes a failure repeatable
    for (auto [cols, rows] : sizes) {
        screen_ = Screen();
        painter_ = Painter();
        open(cols, rows);
        draw_menu(screen_);
        paint();
        for (int step = 0; step < 2000; ++step) {
            const auto pick = random() % 10;
            if (pick < 6)
                screen_.put(keys[random() % std::size(keys)]);
            else if (pick < 9)
                screen_.backspace();
            else
                screen_.move(static_cast<int>(random() % 80) + 1, static_cast<int>(random() % 25) + 1);
            paint();
            expect_shows_model();
            if (HasFailure())
                return;
        }
    }
}

TEST_F(PainterFixture, EchoAfterAMoveOrAtTheLastColumnStillPlacesTheCursor)
{
    draw_menu(screen_);
    paint();
    std::string out;
    screen_.move(3, 16);
    screen_.put(U'p'); // on the cursor's row, but left of it
    painter_.paint(screen_, out);
    EXPECT_EQ(out, "\x1b[16;3Hp");
    EXPECT_TRUE(term_.feed(out));
    screen_.move(79, 20);
    screen_.put(U'x'); // the cursor was on another row
    out.clear();
    painter_.paint(screen_, out);
    EXPECT_EQ(out, "\x1b[20;79Hx");
    EXPECT_TRUE(term_.feed(out));
    // The last column: terminals differ on where the cursor then stands, so
    // it is placed afresh.
    screen_.put(U'y');
    out.clear();
    painter_.paint(screen_, out);
    EXPECT_EQ(out, "y\x1b[21H");
    EXPECT_TRUE(term_.feed(out));
    expect_shows_model();
}

// A resized terminal may have moved its cursor and lost what it showed (a
// shell that wrote over it while the program was stopped): the next key is
// never echoed alone, whatever follows the resize.
TEST_F(PainterFixture, KeyAfterAResizeRedrawsTheScreen)
{
    draw_menu(screen_);
    paint();
    screen_.put(U'6');
    paint();
    open(80, 25); // a terminal of the same size, blank
    screen_.put(U'7');
    paint();
    expect_shows_model();
}

} // namespace

namespace {

// After the cursor has been on the last row, a screen that no longer needs
// the band lower shows from its first row again.
TEST_F(PainterFixture, BandReturnsToTheTopWhenTheCursorAllows)
{
    open(80, 24);
    screen_.move(1, 25);
    screen_.write("bottom");
    paint();
    EXPECT_EQ(painter_.top(), 1);
    screen_.clear();
    screen_.write("first row");
    for (int i = 0; i < 15; ++i)
        screen_.endline();
    paint();
    EXPECT_EQ(painter_.top(), 0);
    expect_shows_model();
    EXPECT_EQ(term_.row(0), "first row");
}

} // namespace
