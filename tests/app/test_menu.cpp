// The main screen and the option loop, in-process.
#include <gtest/gtest.h>

#include <string>

#include "support/harness.hpp"

using namespace qvr::test;

namespace {

const std::string menu_screen =
    "               ***************************\n"
    "               *   QVR (ROM) Info Tool   *\n"
    "               ***************************\n"
    "\n"
    "   BETA VERSION! ONLY GAMES FROM 2000 SUPPORTED!\n"
    "\n"
    "1.Find ROM Info (Name)\n"
    "2.Find ROM Info (Release #)\n"
    "3.HELP\n"
    "4.About\n"
    "5.Credits\n"
    "6.Exit\n"
    "\n"
    "Press the # of your option and [ENTER]\n"
    "\n"
    "Option:\n" +
    std::string(9, '\n');

TEST(MainMenu, DrawsTheMainScreenAndWaitsInColumn9)
{
    const auto run = run_program(lines({"6"}));
    ASSERT_GE(run.frames.size(), 1u);
    EXPECT_EQ(run.frames[0].text(), menu_screen);
    EXPECT_EQ(run.frames[0].col, 9);
    EXPECT_EQ(run.frames[0].row, 16);
    // The exact text, trailing blank of the prompt included.
    EXPECT_EQ(run.transcript.substr(0, 1), "\f");
    EXPECT_NE(run.transcript.find("\nOption: 6\n"), std::string::npos);
}

TEST(MainMenu, OptionSixEndsWithTheMenuLeftOnScreen)
{
    const auto run = run_program(lines({"6"}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.last().line(16), "Option: 6");
    EXPECT_EQ(run.last().col, 1);
    EXPECT_EQ(run.last().row, 17);
}

// Answers that select no screen: the menu is drawn again at once, the
// console goes on working, and a following 6 still ends the program.
TEST(MainMenu, AnswersThatDrawTheMenuAgain)
{
    const char* answers[] = {"7",     "0",      "-6",    "-1",     "abc",        "6x", "6.0",
                             "65542", "-65530", "32768", "$10006", "2147483648", "$"};
    for (const char* answer : answers) {
        const auto run = run_program(lines({answer, "6"}));
        ASSERT_EQ(run.frames.size(), 3u) << answer;
        EXPECT_EQ(run.frames[1].text(), menu_screen) << answer;
        EXPECT_EQ(run.frames[1].row, 16) << answer;
        EXPECT_EQ(run.status, 0) << answer;
    }
}

TEST(MainMenu, AnswersThatEndTheProgram)
{
    const char* answers[] = {"6", "+6", "  6", "6 and more", "$6", "$0006", "006", "   6   "};
    for (const char* answer : answers) {
        const auto run = run_program(lines({answer}));
        EXPECT_EQ(run.status, 0) << answer;
        EXPECT_EQ(run.frames.size(), 2u) << answer; // the prompt, then the end
    }
}

TEST(MainMenu, EmptyLineIsNoAnswer)
{
    const auto run = run_program(lines({"", "", "6"}));
    ASSERT_EQ(run.frames.size(), 4u);
    EXPECT_EQ(run.frames[1].row, 17);
    EXPECT_EQ(run.frames[1].col, 1);
    EXPECT_EQ(run.frames[2].row, 18);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.last().line(19), "");
    EXPECT_EQ(run.last().line(18), "6");
}

TEST(MainMenu, EndOfInputEndsWithStatusOne)
{
    EXPECT_EQ(run_program({}).status, 1);
    EXPECT_EQ(run_program(lines({"7"})).status, 1);
}

TEST(MainMenu, CtrlBreakAtTheMenu)
{
    const auto run = run_program({keys("4\x03")});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.last().line(16), "Option: 4^C");
    EXPECT_EQ(run.last().row, 17);
}

TEST(MainMenu, EveryScreenReturnsToAFreshMenu)
{
    // Each option's screen runs, and the next frame at a menu prompt is the
    // menu as first drawn, whatever the screen left.
    const auto run = run_program(lines({"3", "", "", "4", "", "5", "", "6"}));
    EXPECT_EQ(run.status, 0);
    int menus = 0;
    for (const Frame& f : run.frames)
        if (f.text() == menu_screen && f.row == 16 && f.col == 9)
            ++menus;
    EXPECT_EQ(menus, 4);
}

} // namespace

namespace {

// The option is the number alone: blanks before it, a sign, or text after a
// blank behind it do not change which screen it selects.
TEST(MainMenu, NumberWithBlanksAndTextSelectsItsScreen)
{
    const char* answers[] = {"2", "  2 and more", "+2", "$2", "002"};
    for (const char* answer : answers) {
        const auto run = run_program(lines({answer}));
        ASSERT_EQ(run.frames.size(), 3u) << answer; // menu, see-list prompt, end
        EXPECT_EQ(run.frames[1].line(1), "Please Use The Dextrose Release List") << answer;
    }
}

} // namespace
