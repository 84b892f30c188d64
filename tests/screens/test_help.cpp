// The two help pages, on their own and from the menu.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "screens/help.hpp"
#include "support/harness.hpp"

using namespace qvr::test;

namespace {

const std::string page1 = screen_of({
    "               ***************************",
    " (1/2)         *          HELP           *",
    "               ***************************",
    "",
    "OK! This is how you use QVR IT:",
    "",
    "Use only small characters when you search for a game...infact:",
    "NEVER use any characters that are in CAPS when you use this tool...",
    "And if the game name have a . , - or anything other than normal",
    "letters, please remove them!",
    "",
    "Say you want to find the game: Human Grand Prix, the japaneese version..",
    "Then you would simply type: human grand prix",
    "And then on the next input: jap",
    "",
    "And if you want to find the game: J-League Live 64",
    "You would then type: j league live 64",
    "",
    "Well...I think you get the point....its not difficult at all...",
    "",
});

const std::string page2 = screen_of({
    "               ***************************",
    " (2/2)         *          HELP           *",
    "               ***************************",
    "",
    "Remember to use non-caps only....if you use any characters that are in CAPS",
    "well I dont think anything will happen really....try it if you must...",
    "",
    "That should be it....but if you experience any problems using this tool",
    "please contact me (QVR) on tarvox",
});

TEST(Help, FirstPageWaitsAtTheStartOfLine21)
{
    const auto r = run_screen(qvr::help, lines({"", ""}));
    ASSERT_GE(r.frames.size(), 1u);
    EXPECT_EQ(r.frames[0].text(), page1);
    EXPECT_EQ(r.frames[0].col, 1);
    EXPECT_EQ(r.frames[0].row, 21);
}

TEST(Help, SecondPageReplacesTheFirstAndWaitsAfterTarvox)
{
    // Text typed at the first pause must not reach page 2 either.
    const auto r = run_screen(qvr::help, {keys("abc\r"), keys("\r")});
    ASSERT_GE(r.frames.size(), 2u);
    EXPECT_EQ(r.frames[1].text(), page2);
    EXPECT_EQ(r.frames[1].col, 34);
    EXPECT_EQ(r.frames[1].row, 9);
}

TEST(Help, TextTypedAtThePausesEchoesAfterTheTextAndIsDropped)
{
    const auto r = run_screen(qvr::help, {keys("abc"), keys("\r"), keys("xyz"), keys("\r")});
    ASSERT_EQ(r.frames.size(), 5u);

    const Frame& typed_on_page1 = r.frames[1];
    EXPECT_EQ(typed_on_page1.line(20), "");
    EXPECT_EQ(typed_on_page1.line(21), "abc");
    EXPECT_EQ(typed_on_page1.col, 4);
    EXPECT_EQ(typed_on_page1.row, 21);

    EXPECT_EQ(r.frames[2].text(), page2);

    const Frame& typed_on_page2 = r.frames[3];
    EXPECT_EQ(typed_on_page2.line(9), "please contact me (QVR) on tarvoxxyz");
    EXPECT_EQ(typed_on_page2.col, 37);
    EXPECT_EQ(typed_on_page2.row, 9);
    EXPECT_EQ(r.status, 0);
}

TEST(Help, ReturnsAfterTheSecondPauseWithTheCursorBelowTheText)
{
    const auto r = run_screen(qvr::help, lines({"", ""}));
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.frames.size(), 3u); // two pauses, then the screen it left
    EXPECT_EQ(r.last().line(9), "please contact me (QVR) on tarvox");
    EXPECT_EQ(r.last().col, 1);
    EXPECT_EQ(r.last().row, 10);
}

TEST(Help, EachPageIsWrittenWithoutTrailingBlanks)
{
    const auto r = run_screen(qvr::help, lines({"", ""}));
    // The transcript holds the text exactly as written, where the screen
    // trims its rows: one clear per page, each line as the screen shows it,
    // and the Enter of each pause.
    const std::string page1_written = page1.substr(0, page1.find("\n\n\n\n")) + "\n\n";
    const std::string page2_written = page2.substr(0, page2.find("\n\n\n\n"));
    EXPECT_EQ(r.transcript, "\f" + page1_written + "\n" + "\f" + page2_written + "\n");
}

TEST(HelpFromMenu, OptionThreeShowsBothPagesThenTheMenuAgain)
{
    const auto p = run_program(lines({"3", "", "", "6"}));
    EXPECT_EQ(p.status, 0);
    ASSERT_EQ(p.frames.size(), 5u);
    EXPECT_EQ(p.frames[1].text(), page1);
    EXPECT_EQ(p.frames[2].text(), page2);
    EXPECT_EQ(p.frames[3].text(), p.frames[0].text());
    EXPECT_EQ(p.frames[3].col, p.frames[0].col);
    EXPECT_EQ(p.frames[3].row, p.frames[0].row);
}

TEST(HelpFromMenu, AnOptionTypedAtAPauseDoesNotAnswerTheMenu)
{
    // Both "6"s are dropped by the pauses; the menu then waits for an
    // option of its own and the input ends there.
    const auto p = run_program(lines({"3", "6", "6"}));
    EXPECT_EQ(p.status, 1);
    ASSERT_EQ(p.frames.size(), 5u);
    EXPECT_EQ(p.frames[2].text(), page2);
    EXPECT_EQ(p.frames[3].text(), p.frames[0].text());
}

} // namespace
