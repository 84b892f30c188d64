// A fixed screen shown on the model must leave it exactly as clearing it and
// writing the same texts would: the same cells, cursor and versions' effect,
// so that the painter sends the same bytes either way, whatever was on the
// screen before and however often it is shown again.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "console/fixed_screen.hpp"
#include "console/painter.hpp"
#include "console/screen.hpp"

using qvr::FixedScreen;
using qvr::Painter;
using qvr::Screen;

namespace {

constexpr std::string_view menu_texts[] = {"               ***", "  Title  ", "", "1.One", "2.Two  ", "", "Press"};
constexpr std::string_view other_texts[] = {"Please Use The List", "", "", ""};

template <class Writer> constexpr void write_menu(Writer& out)
{
    for (std::string_view text : menu_texts) {
        out.write(text);
        out.endline();
    }
    out.write("Option: ");
}

template <class Writer> constexpr void write_other(Writer& out)
{
    for (std::string_view text : other_texts) {
        out.write(text);
        out.endline();
    }
    out.write("Do You Wish [Y/N] ");
}

constexpr FixedScreen menu = [] {
    FixedScreen screen;
    write_menu(screen);
    return screen;
}();
constexpr FixedScreen other = [] {
    FixedScreen screen;
    write_other(screen);
    return screen;
}();

// The same work done on two models, one showing fixed screens, the other
// clearing and writing; each painted by its own painter.
class FixedScreenFixture : public ::testing::Test {
protected:
    void show_menu()
    {
        shown_.show(menu);
        written_.clear();
        write_menu(written_);
    }
    void show_other()
    {
        shown_.show(other);
        written_.clear();
        write_other(written_);
    }
    template <class Edit> void both(Edit edit)
    {
        edit(shown_);
        edit(written_);
    }
    // Both models hold the same and both painters send the same bytes.
    void expect_same()
    {
        for (int r = 0; r < qvr::screen_rows; ++r)
            ASSERT_EQ(shown_.text(r), written_.text(r)) << "row " << r;
        ASSERT_EQ(shown_.col(), written_.col());
        ASSERT_EQ(shown_.row(), written_.row());
        std::string from_shown;
        std::string from_written;
        shown_painter_.paint(shown_, from_shown);
        written_painter_.paint(written_, from_written);
        ASSERT_EQ(from_shown, from_written);
    }

    Screen shown_;
    Screen written_;
    Painter shown_painter_;
    Painter written_painter_;
};

TEST_F(FixedScreenFixture, MenuAgainAfterAnInvalidOptionSendsTheSameBytes)
{
    show_menu();
    expect_same();
    both([](Screen& s) { s.put(U'7'); });
    expect_same();
    both([](Screen& s) { s.endline(); });
    show_menu();
    expect_same();
    std::string again;
    shown_painter_.paint(shown_, again);
    EXPECT_EQ(again, ""); // nothing left to draw
}

TEST_F(FixedScreenFixture, ShownOverOtherScreensAndAfterScrolling)
{
    const auto steps = {
        +[](Screen& s) { s.write("a longer line than the menu has on this row, to be taken back"); },
        +[](Screen& s) {
            for (int i = 0; i < 30; ++i)
                s.endline(); // scrolls every row
        },
        +[](Screen& s) {
            s.clear(); // a clear not yet settled when the menu comes back
            s.write("               ***");
        },
        +[](Screen& s) { s.backspace(); },
    };
    show_menu();
    expect_same();
    for (auto step : steps) {
        both(step);
        expect_same();
        show_menu();
        expect_same();
        show_other();
        expect_same();
        show_menu();
        expect_same();
    }
}

// Random work between the fixed screens, painted now and then.
TEST_F(FixedScreenFixture, RandomWorkBetweenShowsStaysTheSame)
{
    std::mt19937 random(777); // NOLINT(cert-msc32-c,cert-msc51-cpp): a fixed seed makes a failure repeatable
    for (int step = 0; step < 4000; ++step) {
        const auto pick = random() % 12;
        const int col = static_cast<int>(random() % 80) + 1;
        const int row = static_cast<int>(random() % 25) + 1;
        const std::string text(random() % 9, static_cast<char>('a' + random() % 3));
        switch (pick) {
        case 0: show_menu(); break;
        case 1: show_other(); break;
        case 2: both([](Screen& s) { s.clear(); }); break;
        case 3: both([](Screen& s) { s.endline(); }); break;
        case 4: both([](Screen& s) { s.backspace(); }); break;
        case 5: both([&](Screen& s) { s.move(col, row); }); break;
        case 6: both([](Screen& s) { s.put(U'\u00e9'); }); break;
        default: both([&](Screen& s) { s.write(text); }); break;
        }
        if (random() % 3 == 0)
            expect_same();
        if (HasFatalFailure())
            return;
    }
}

TEST(FixedScreen, TranscriptIsTheTextsWithTheirLineEnds)
{
    EXPECT_EQ(menu.transcript(), "               ***\n  Title  \n\n1.One\n2.Two  \n\nPress\nOption: ");
    EXPECT_EQ(menu.row(), 7);
    EXPECT_EQ(menu.col(), 8);
}

} // namespace
