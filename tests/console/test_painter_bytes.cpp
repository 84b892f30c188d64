// The exact bytes the painter sends for ordinary changes, worked out by hand
// from its rules: changed cells only, a short gap of plain characters
// rewritten rather than jumped, the cursor known after a clear, and one clear
// sequence where that is shorter than changing every row.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "console/painter.hpp"
#include "console/screen.hpp"
#include "support/vt_model.hpp"

namespace {

class PainterBytes : public ::testing::Test {
protected:
    // Paints; the bytes must also bring the terminal to the model.
    std::string paint()
    {
        std::string out;
        painter_.paint(screen_, out);
        EXPECT_TRUE(term_.feed(out)) << term_.error();
        return out;
    }

    void draw_lines(std::initializer_list<const char*> lines)
    {
        screen_.clear();
        for (const char* line : lines) {
            screen_.write(line);
            screen_.endline();
        }
    }

    // Six menu lines, a blank row and the prompt; the cursor after "Option: "
    // (row 8, column 9).
    void draw_menu()
    {
        draw_lines(
            {"1.Find ROM Info (Name)", "2.Find ROM Info (Release #)", "3.HELP", "4.About", "5.Credits", "6.Exit", ""});
        screen_.write("Option: ");
        paint();
    }

    void expect_terminal_row(int row, const std::string& text) { EXPECT_EQ(term_.row(row - 1), text); }

    qvr::Screen screen_;
    qvr::Painter painter_;
    qvr::test::VtModel term_{80, 25};
};

TEST_F(PainterBytes, OneCellMidRowIsAMoveTheCellAndAMoveBack)
{
    draw_menu();
    screen_.move(8, 2);
    screen_.put(U'r');
    screen_.move(9, 8);
    EXPECT_EQ(paint(), "\x1b[2;8Hr\x1b[8;9H");
    expect_terminal_row(2, "2.Find rOM Info (Release #)");
}

TEST_F(PainterBytes, TwoChangesACellApartRewriteTheCellBetween)
{
    draw_menu();
    screen_.move(3, 2);
    screen_.put(U'f');
    screen_.move(5, 2);
    screen_.put(U'N');
    screen_.move(9, 8);
    EXPECT_EQ(paint(), "\x1b[2;3HfiN\x1b[8;9H");
    expect_terminal_row(2, "2.fiNd ROM Info (Release #)");
}

TEST_F(PainterBytes, CharactersOfThreeAndFourBytesEchoAsTheirBytesAlone)
{
    draw_menu();
    screen_.put(U'\u20ac');
    EXPECT_EQ(paint(), "\xe2\x82\xac");
    screen_.put(U'\U0001D400');
    EXPECT_EQ(paint(), "\xf0\x9d\x90\x80");
}

TEST_F(PainterBytes, CardReplacedByANearlyEmptyScreenIsOneClearAndTheText)
{
    draw_lines({"***************************", "* Found Info:              *", "***************************", "",
                "Name     : NBA Jam 2000 [PAL]", "Released : January 14, 2000", "Release #: 572",
                "Group    : Network International Ltd.", "Size     : 128 Mbit [16 MB]",
                "Checksum : $B6D0CAA0, $E3F493C8", "CIC Chip : 6102", "Game Type: Basketball", "Crack    : NO",
                "Trainer  : NO", "Zipname  : Nil-nj2k.zip", "Other    : "});
    paint();
    screen_.clear();
    screen_.write("Enter The Release #: ");
    // After the clear the cursor stands at the top left, so the text follows
    // at once; its last blank is one byte, shorter than a move.
    EXPECT_EQ(paint(), "\x1b[H\x1b[2JEnter The Release #: ");
    expect_terminal_row(1, "Enter The Release #:");
    for (int row = 2; row <= 25; ++row)
        expect_terminal_row(row, "");
    EXPECT_EQ(term_.col(), 21);
    EXPECT_EQ(term_.row_index(), 0);
}

} // namespace
