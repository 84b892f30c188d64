// The games-available list: its two pages as the 25-row screen shows them,
// the fixed tag columns, and the pauses that swallow what is typed at them.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "lookup/numbersearch.hpp"
#include "screens/games_list.hpp"
#include "support/harness.hpp"

using namespace qvr::test;

namespace {

// The list exactly as the user must see it, row 1 first.
const std::array<std::string, 44> list_rows = {
    "A Bugs Life                         [PAL] [573]", "Akumajou Dracula Mokushiroku Gaiden [JAP] [580]",
    "Bio Hazard 2                        [JAP] [629]", "Beetle Adventure Racing            [JAP] [623]",
    "Bomberman 64 The Second Attack     [USA] [660]",  "Castlevania: Legacy of Darkness    [PAL] [609]",
    "Cybertiger                         [USA] [614]",  "ECW Hardcore Revolution            [USA] [596]",
    "Extreme G 2                        [JAP] [624]",  "Exitebike 64                       [USA] [655]",
    "Hoshi no Kirby 64                  [JAP] [626]",  "Hydro Thunder                      [USA] [603]",
    "International Track and Field 2000 [USA] [659]",  "Iggy-kun no Bura Bura Poyon        [JAP] [589]",
    "Jeremy McGrath Supercross 2000     [USA] [600]",  "Jeremy McGrath Supercross 2000  [PAL] [607]",
    "Knife Edge Nose Gunner          [JAP] [574]",     "Lode Runner 3D                  [JAP] [625]",
    "Mario Party 2                   [USA] [582]",     "NBA In the Zone 2000            [USA] [597]",
    "NBA In the Zone 2000            [PAL] [656]",     "NBA Jam 2000                    [PAL] [572]",
    "Perfect Dark                    [USA] [658]",     "PGA European Tour Golf          [PAL] [594]",
    "Paperboy                  [PAL] [611]",           "Pokemon Stadium           [PAL] [616]",
    "Resident Evil 2           [PAL] [586]",           "Ridge Racer 64            [USA] [595]",
    "Shadowgate 64             [JAP] [631]",           "South Park Rally          [USA] [599]",
    "South Park Rally          [PAL] [605]",           "Starcraft 64              [PAL] [620]",
    "Star Wars Episode 1 Racer [JAP] [621]",           "Supercross 2000           [PAL] [590]",
    "Top Gear Hyper Bike       [USA] [618]",           "Top Gear Hyper Bike       [PAL] [617]",
    "Top Gear Rally 2          [PAL] [592]",           "Toy Story 2               [PAL] [583]",
    "Tony Hawks Pro Skater     [USA] [613]",           "Tony Hawks Pro Skater     [PAL] [619]",
    "Vigilante 8 2nd Offence   [USA] [585]",           "Vigilante 8 2nd Offence   [PAL] [598]",
    "Virtual Pro Wrestling 2   [JAP] [587]",           "Worms Armageddon          [USA] [615]",
};

// Takes the list row counted from 1. A row outside 1 to 44 makes at() throw, and row 0 does too
// because the cast turns -1 into a huge index.
const std::string& list_row(int row) { return list_rows.at(static_cast<std::size_t>(row - 1)); }

// gtest builds a new fixture object for each test, so the list is run afresh every time. The two
// empty lines are the Enters that end the two pauses.
class GamesList : public ::testing::Test {
protected:
    // Frame 0: the first pause; frame 1: the second pause; last: on return.
    qvr::test::Run run = run_screen([](qvr::Session& s) { qvr::gamesavailable1(s.console); }, lines({"", ""}));
};

// The 24 rows leave the cursor waiting on row 25, so nothing has scrolled yet.
TEST_F(GamesList, FirstPageFillsTheScreenAboveThePause)
{
    ASSERT_EQ(run.frames.size(), 3u);
    const Frame& page = run.frames[0];
    for (int row = 1; row <= 24; ++row)
        EXPECT_EQ(page.line(row), list_row(row)) << "screen row " << row;
    EXPECT_EQ(page.line(25), "") << "row 25 must wait for the first Enter";
    EXPECT_EQ(page.col, 1);
    EXPECT_EQ(page.row, 25);
}

TEST_F(GamesList, SecondPageScrollsTheFirstUp)
{
    ASSERT_EQ(run.frames.size(), 3u);
    const Frame& page = run.frames[1];
    for (int row = 22; row <= 24; ++row)
        EXPECT_EQ(page.line(row - 21), list_row(row)) << "list row " << row;
    EXPECT_EQ(page.line(4), "") << "the line of the first pause";
    for (int row = 25; row <= 44; ++row)
        EXPECT_EQ(page.line(row - 20), list_row(row)) << "list row " << row;
    EXPECT_EQ(page.line(25), "");
    EXPECT_EQ(page.col, 1);
    EXPECT_EQ(page.row, 25);
}

TEST_F(GamesList, EveryRowHasTheTagColumnOfItsGroup)
{
    struct Group {
        int first, last, tag_column;
    };
    // The groups cover rows 1 to 44 without a gap. The column is that of the '[' of the region
    // tag, counted from 1.
    constexpr Group groups[] = {{1, 3, 37}, {4, 15, 36}, {16, 24, 33}, {25, 44, 27}};
    ASSERT_EQ(run.frames.size(), 3u);
    // List rows 25 to 44 stand on screen rows 5 to 24 of the second page, hence the 20.
    const auto shown = [&](int row) { return row <= 24 ? run.frames[0].line(row) : run.frames[1].line(row - 20); };
    for (const Group& g : groups) {
        for (int row = g.first; row <= g.last; ++row) {
            const std::string line = shown(row);
            // find counts from 0, so 1 is added. A line without '[' gives npos, which wraps to 0
            // and fails the comparison.
            EXPECT_EQ(line.find('[') + 1, static_cast<std::size_t>(g.tag_column)) << line;
            // "[PAL] [573]" is 11 characters long, so a tag starting in column 37 ends the line at
            // column 47.
            EXPECT_EQ(line.size(), static_cast<std::size_t>(g.tag_column) + 10) << line;
            EXPECT_EQ(line.back(), ']') << line;
        }
    }
}

// The second Enter scrolls by one more row: list row 44 moves from screen row 24 to 23, and the
// line of the pause to 24.
TEST_F(GamesList, ReturnsWithTheCursorBelowTheSecondPause)
{
    const Frame& end = run.last();
    EXPECT_EQ(end.line(23), list_row(44));
    EXPECT_EQ(end.line(24), "");
    EXPECT_EQ(end.col, 1);
    EXPECT_EQ(end.row, 25);
}

TEST(GamesListPauses, TextTypedAtThePausesIsDiscarded)
{
    std::string next;
    const qvr::test::Run r = run_screen(
        [&](qvr::Session& s) {
            qvr::gamesavailable1(s.console);
            // Reads the next line after the list returns. It gets "after" only if each pause took
            // exactly one whole line.
            next = s.console.readline();
        },
        lines({"611", "620", "after"}));
    EXPECT_EQ(next, "after");
    // What was typed stays on the pause's row until it scrolls away.
    ASSERT_GE(r.frames.size(), 2u);
    // Frame 1 is the second pause, where the line of the first pause has scrolled up to row 4 with
    // its echoed text.
    EXPECT_EQ(r.frames[1].line(4), "611");
}

// The inputs are taken in order: "y" brings up the list, "611" and the empty line end its two
// pauses, and "575", a number without an entry, answers the prompt.
TEST(GamesListPauses, NumberTypedAtThePauseDoesNotAnswerTheNumberPrompt)
{
    // "611" at the first pause would show Paperboy if it leaked through.
    const qvr::test::Run r =
        run_screen([](qvr::Session& s) { qvr::numbersearch(s); }, lines({"y", "611", "", "575", "", "n"}));
    ASSERT_GE(r.frames.size(), 5u);
    // Each wait adds one frame, so the four inputs up to "575" make frame 4 the pause under the
    // result. A leaked "611" would shift the sequence and show a card instead of this box.
    const Frame& pause = r.frames[4];
    EXPECT_EQ(pause.line(2), "* No Info Found!            *");
    EXPECT_EQ(pause.row, 5);
}

} // namespace
