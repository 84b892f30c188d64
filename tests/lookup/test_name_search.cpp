// The name search: exact name keys per format, the format answers and what
// each leaves on the screen, the help pages at the format prompt, repeats.

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "lookup/name_search.hpp"
#include "lookup/search_checks.hpp"
#include "records/catalogue.hpp"
#include "records/name_tables.hpp"
#include "screens/card.hpp"
#include "screens/help.hpp"
#include "support/harness.hpp"

using namespace qvr::test;

namespace {

// Runs the whole name search dialogue from scripted answers and compares the screen at each wait
// with the expected rows. A normal search waits five times, in the order of the Wait enum, and the
// last frame follows, so the frame count alone shows whether a lookup ran. A found release is
// checked against its card drawn on its own, a miss against the shared no-info box. Formats that
// run nothing skip the pause, while the list and the help add waits and shift the later indices.
const std::string banner_bar = "               " + bar;
const std::string title = "               *      Find ROM Info      *";

// Waits of one search without the list, when the format runs a lookup.
enum Wait { at_seelist, at_name, at_format, at_pause, at_another, waits };

// The script must answer each wait of the dialogue in turn; the frames are then indexed by those
// waits.
qvr::test::Run search(const std::vector<Step>& script)
{
    return run_screen([](qvr::Session& s) { qvr::rominfo(s); }, script);
}

// Answers no to the list, gives name and format, presses Enter at the pause and declines another
// search. This fits only the formats that run a lookup, since the others have no pause to take the
// empty answer.
qvr::test::Run lookup(const std::string& name, const std::string& format)
{
    return search(lines({"n", name, format, "", "n"}));
}

// The card at the pause, then one empty row and the prompt.
void expect_card(const qvr::test::Run& r, std::uint16_t relnum)
{
    // Five waits and the last frame make 6. A failure here leaves only this helper, before the
    // indexing below.
    ASSERT_EQ(r.frames.size(), static_cast<std::size_t>(waits + 1));
    const Frame expected = card(relnum);
    const Frame& pause = r.frames[at_pause];
    // The pause shows no text of its own, so the screen must equal the bare card, with the cursor
    // on the row where the card left it.
    EXPECT_EQ(pause.text(), expected.text());
    EXPECT_EQ(pause.col, 1);
    EXPECT_EQ(pause.row, expected.row);
    const Frame& prompt = r.frames[at_another];
    // Cards differ in height, so the rows are counted from where the card ends: the pause's row,
    // an empty one, then the prompt.
    EXPECT_EQ(prompt.line(expected.row), "") << "the pause's row";
    EXPECT_EQ(prompt.line(expected.row + 1), "") << "the empty row";
    EXPECT_EQ(prompt.line(expected.row + 2), shown(syn));
    EXPECT_EQ(prompt.row, expected.row + 2);
}

// Box on rows 1-3, pause on row 5, empty row 6, prompt on row 7.
void expect_no_info_box(const qvr::test::Run& r)
{
    ASSERT_EQ(r.frames.size(), static_cast<std::size_t>(waits + 1));
    expect_box_at_pause(r.frames[at_pause]);
    const Frame& prompt = r.frames[at_another];
    EXPECT_EQ(prompt.line(5), "");
    EXPECT_EQ(prompt.line(6), "");
    EXPECT_EQ(prompt.line(7), shown(syn));
    // Columns count from 1 and the prompt ends in a blank that line() leaves out. Its 48
    // characters put the cursor in column 49.
    EXPECT_EQ(prompt.col, static_cast<int>(syn.size()) + 1);
    EXPECT_EQ(prompt.row, 7);
}

struct NameCase {
    std::string name;
    std::string format;
    std::uint16_t relnum; // 0: nothing found
    // GoogleTest prints the parameter with this when a case fails; without it the report would
    // show the raw bytes of the struct.
    friend std::ostream& operator<<(std::ostream& os, const NameCase& c)
    {
        return os << '"' << c.name << "\" in \"" << c.format << '"';
    }
};

class NameLookups : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameLookups, FindExactlyTheKeyOfTheFormat)
{
    const NameCase& c = GetParam();
    const qvr::test::Run r = lookup(c.name, c.format);
    // Release 0 stands for a miss, which must leave the box and nothing else.
    if (c.relnum != 0)
        expect_card(r, c.relnum);
    else
        expect_no_info_box(r);
}

// The name must match its key to the character: case, blanks at either end and punctuation all
// count. "paperboy" in "pal" gives 611, while "Paperboy" and "paperboy " give the box, as does the
// right key with another format.
INSTANTIATE_TEST_SUITE_P(
    Names, NameLookups,
    ::testing::Values(NameCase{"paperboy", "pal", 611}, NameCase{"paperboy", "usa", 0}, NameCase{"paperboy", "jap", 0},
                      NameCase{"Paperboy", "pal", 0}, NameCase{"PAPERBOY", "pal", 0}, NameCase{"paperboy ", "pal", 0},
                      NameCase{" paperboy", "pal", 0}, NameCase{"paper boy", "pal", 0},
                      // One key in two tables: the format decides.
                      NameCase{"south park rally", "pal", 605}, NameCase{"south park rally", "usa", 599},
                      NameCase{"south park rally", "jap", 0},
                      // Keys that differ from the names on the cards.
                      NameCase{"exitebike 64", "usa", 655}, NameCase{"excitebike 64", "usa", 0},
                      NameCase{"nba in the zone", "usa", 597}, NameCase{"nba in the zone 2000", "usa", 0},
                      NameCase{"nba in the zone 2000", "pal", 656}, NameCase{"nba in the zone", "pal", 0},
                      NameCase{"vigilante 8 2nd offence", "usa", 585}, NameCase{"vigilante 8 2nd offence", "pal", 598},
                      NameCase{"vigilante 8 2nd offense", "usa", 0},
                      NameCase{"castlevania legacy of darkness", "pal", 609},
                      NameCase{"castlevania: legacy of darkness", "pal", 0},
                      NameCase{"bomberman 64: the second attack!", "usa", 0},
                      // Found only by number.
                      NameCase{"toy story 2", "pal", 0}, NameCase{"nba jam 2000", "pal", 0}, NameCase{"", "pal", 0},
                      NameCase{"", "usa", 0}));

// Every key of the three tables, with its format and release.
struct KeyedRelease {
    const char* key;
    const char* format;
    std::uint16_t relnum;
};

// A key added to one of the name tables needs a row here, or the count check in the test below
// fails. A key may stand in two rows when its formats differ, as "top gear hyper bike" does with
// 617 and 618.
constexpr KeyedRelease keyed[] = {
    {"resident evil 2", "pal", 586},
    {"supercross 2000", "pal", 590},
    {"top gear rally 2", "pal", 592},
    {"pga european tour golf", "pal", 594},
    {"vigilante 8 2nd offence", "pal", 598},
    {"jeremy mcgrath supercross 2000", "pal", 607},
    {"castlevania legacy of darkness", "pal", 609},
    {"paperboy", "pal", 611},
    {"south park rally", "pal", 605},
    {"pokemon stadium", "pal", 616},
    {"top gear hyper bike", "pal", 617},
    {"tony hawks pro skater", "pal", 619},
    {"starcraft 64", "pal", 620},
    {"nba in the zone 2000", "pal", 656},
    {"mario party 2", "usa", 582},
    {"vigilante 8 2nd offence", "usa", 585},
    {"ridge racer 64", "usa", 595},
    {"ecw hardcore revolution", "usa", 596},
    {"nba in the zone", "usa", 597},
    {"south park rally", "usa", 599},
    {"jeremy mcgrath supercross 2000", "usa", 600},
    {"hydro thunder", "usa", 603},
    {"tony hawks pro skater", "usa", 613},
    {"cybertiger", "usa", 614},
    {"worms armageddon", "usa", 615},
    {"top gear hyper bike", "usa", 618},
    {"exitebike 64", "usa", 655},
    {"perfect dark", "usa", 658},
    {"international track and field 2000", "usa", 659},
    {"bomberman 64 the second attack", "usa", 660},
    {"knife edge nose gunner", "jap", 574},
    {"akumajou dracula mokushiroku gaiden", "jap", 580},
    {"virtual pro wrestling 2", "jap", 587},
    {"iggy kun no bura bura poyon", "jap", 589},
    {"star wars episode 1 racer", "jap", 621},
    {"beetle adventure racing", "jap", 623},
    {"extreme g 2", "jap", 624},
    {"lode runner 3d", "jap", 625},
    {"hoshi no kirby 64", "jap", 626},
    {"bio hazard 2", "jap", 629},
    {"shadowgate 64", "jap", 631},
};

TEST(NameSearch, EveryKeyFindsItsReleaseInItsOwnFormatOnly)
{
    // Every key of the three tables has its case here.
    EXPECT_EQ(std::size(keyed), qvr::pal_names.size() + qvr::usa_names.size() + qvr::jap_names.size());
    // Each row is looked up in all three formats: once where it must be found and twice where its
    // release must not appear.
    for (const KeyedRelease& k : keyed) {
        // The key's table and the catalogue agree on the release's format.
        const qvr::gameinfo* release = qvr::find_release(k.relnum);
        // Stops the test, because the release is dereferenced just below.
        ASSERT_NE(release, nullptr) << k.relnum;
        // Builds the ending of the card's name from the format, so "pal" becomes "[PAL]". The cast
        // to unsigned char is there because toupper is undefined for negative values.
        std::string tag = std::string("[") + k.format + "]";
        for (char& ch : tag)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(release->cardname.ends_with(tag)) << release->cardname << " keyed in " << k.format;
        // The format is a std::string so that comparing it with the row's format compares the
        // text; two plain character pointers would compare addresses.
        for (const std::string format : {"pal", "usa", "jap"}) {
            SCOPED_TRACE(std::string(k.key) + " in " + format);
            const qvr::test::Run r = lookup(k.key, format);
            ASSERT_EQ(r.frames.size(), static_cast<std::size_t>(waits + 1));
            const Frame& pause = r.frames[at_pause];
            // Only the row's own format must give the full card. The continue keeps this case from
            // the check below, which demands the opposite.
            if (format == k.format) {
                expect_card(r, k.relnum);
                continue;
            }
            // A key in both tables shows the other format's release, never this one.
            const Frame own = card(k.relnum);
            // Only a difference is asked for, since a miss is not certain: "south park rally" from
            // "pal" is 605, but in "usa" it rightly shows the card of 599.
            EXPECT_NE(pause.text(), own.text());
        }
    }
}

// The screen of one run whose format runs nothing, rows 1 to 16.
std::vector<std::string> skipped_lookup_screen(const std::string& format)
{
    // Element i is row i + 1. The answers stay visible behind their prompts because nothing clears
    // the screen when no lookup runs. The format goes through shown() since a frame drops trailing
    // blanks, as with "pal " or an empty answer.
    return {banner_bar,
            title,
            banner_bar,
            "",
            "",
            "",
            shown(wsyn + "n"),
            "",
            "",
            "Enter Game Name: paperboy",
            "",
            "[PAL/USA/JAP]",
            "",
            shown("Enter Format: " + format),
            "",
            shown(syn)};
}

class FormatsThatRunNothing : public ::testing::TestWithParam<std::string> {};

TEST_P(FormatsThatRunNothing, GoStraightToTheAnotherSearchPrompt)
{
    const std::string& format = GetParam();
    // No pause: the answer after the format is the another-search answer.
    const qvr::test::Run r = search(lines({"n", "paperboy", format, "n"}));
    EXPECT_EQ(r.status, 0);
    // One wait fewer than a lookup: four waits and the last frame make 5. The index at_pause
    // therefore holds the another-search prompt here.
    ASSERT_EQ(r.frames.size(), static_cast<std::size_t>(at_pause + 2));
    const Frame& prompt = r.frames[at_pause];
    const std::vector<std::string> expected = skipped_lookup_screen(format);
    for (int row = 1; row <= 16; ++row)
        EXPECT_EQ(prompt.line(row), expected[static_cast<std::size_t>(row - 1)]) << "row " << row;
    // Nothing below the prompt: neither a card nor the box was drawn.
    for (int row = 17; row <= 25; ++row)
        EXPECT_EQ(prompt.line(row), "") << "row " << row;
    EXPECT_EQ(prompt.col, static_cast<int>(syn.size()) + 1);
    EXPECT_EQ(prompt.row, 16);
}

// Formats are matched whole and in lower case. Capitals, a blank at either end, a shortened "pa"
// and a longer "japan" all count as no format, and so does "HELP", although "help" has an effect.
INSTANTIATE_TEST_SUITE_P(Answers, FormatsThatRunNothing,
                         ::testing::Values("PAL", "Pal", "USA", "JAP", "HELP", "pal ", " pal", "", "uk", "pa",
                                           "japan"));

TEST(NameSearch, OpeningScreenFramesAndRows)
{
    const qvr::test::Run r = lookup("paperboy", "pal");
    ASSERT_EQ(r.frames.size(), static_cast<std::size_t>(waits + 1));
    const Frame& first = r.frames[at_seelist];
    EXPECT_EQ(first.line(1), banner_bar);
    EXPECT_EQ(first.line(2), title);
    EXPECT_EQ(first.line(3), banner_bar);
    EXPECT_EQ(first.line(7), shown(wsyn));
    // The prompt's 56 characters, its last blank included, put the cursor in column 57.
    EXPECT_EQ(first.col, static_cast<int>(wsyn.size()) + 1);
    EXPECT_EQ(first.row, 7);
    const Frame& name = r.frames[at_name];
    EXPECT_EQ(name.line(10), "Enter Game Name:");
    // The text has 16 characters and a blank follows it, so typing starts in column 18; the format
    // prompt has 13 and starts in 15.
    EXPECT_EQ(name.col, 18);
    EXPECT_EQ(name.row, 10);
    const Frame& format = r.frames[at_format];
    EXPECT_EQ(format.line(12), "[PAL/USA/JAP]");
    EXPECT_EQ(format.line(14), "Enter Format:");
    EXPECT_EQ(format.col, 15);
    EXPECT_EQ(format.row, 14);
}

TEST(NameSearch, NamePromptFollowsTheListTwoRowsBelowItsLastPause)
{
    // After "y" the list takes two Enters of its own, so each wait from the name onward comes two
    // frames later than in the enum.
    const qvr::test::Run r = search(lines({"y", "", "", "paperboy", "pal", "", "n"}));
    ASSERT_EQ(r.frames.size(), static_cast<std::size_t>(waits + 2 + 1));
    const Frame& name = r.frames[at_name + 2];
    // The list's last row is still on the screen, and the name prompt comes out on the bottom row.
    EXPECT_EQ(name.line(21), "Worms Armageddon          [USA] [615]");
    for (int row = 22; row <= 24; ++row)
        EXPECT_EQ(name.line(row), "") << "row " << row;
    EXPECT_EQ(name.line(25), "Enter Game Name:");
    EXPECT_EQ(name.row, 25);
    // Equal to the card alone, so nothing of the long list is left around it.
    EXPECT_EQ(r.frames[at_pause + 2].text(), card(611).text());
}

TEST(NameSearch, HelpAtTheFormatPromptShowsTheHelpPagesInstead)
{
    // The help pages drawn on their own, answered with Enter at every pause.
    const qvr::test::Run alone = run_screen([](qvr::Session& s) { qvr::help(s); }, lines({"", "", "", ""}));
    // The last frame follows the waits, so one less than the frames is the number of pauses. It is
    // taken from this run so that the script below has one Enter for each.
    const std::size_t pages = alone.frames.size() - 1;
    ASSERT_GE(pages, 1u) << "help waits at least once";
    std::vector<Step> script = lines({"n", "paperboy", "help"});
    for (std::size_t i = 0; i < pages; ++i)
        script = script + lines({""});
    const qvr::test::Run r = search(script + lines({"n"}));
    EXPECT_EQ(r.status, 0);
    // Three prompts, the help's pauses, the another-search prompt and the last frame. With two
    // pauses that is 3 + 2 + 2 = 7.
    ASSERT_EQ(r.frames.size(), at_pause + pages + 2);
    for (std::size_t i = 0; i < pages; ++i) {
        EXPECT_EQ(r.frames[at_pause + i].text(), alone.frames[i].text()) << "help wait " << i;
        EXPECT_EQ(r.frames[at_pause + i].row, alone.frames[i].row);
    }
    // After the help: one empty row, then the prompt; no box anywhere.
    const Frame& prompt = r.frames[at_pause + pages];
    // The row where the help leaves the cursor. It stays empty and the prompt comes right after
    // it, one row sooner than after a card.
    const int below = alone.last().row;
    EXPECT_EQ(prompt.line(below), "");
    EXPECT_EQ(prompt.line(below + 1), shown(syn));
    EXPECT_EQ(prompt.row, below + 1);
    // Frames hold the screen only at the waits, so the transcript is searched to catch a box drawn
    // between them.
    EXPECT_EQ(r.transcript.find(noinfo), std::string::npos);
}

TEST(NameSearch, AnotherSearchStartsAgainFromTheBannerOrReturns)
{
    for (const std::string answer : {"y", "Y"}) {
        // The second search asks for another game, so that a card left over from the first could
        // not pass for its result.
        const qvr::test::Run r = search(lines({"n", "paperboy", "pal", "", answer, "n", "cybertiger", "usa", "", "n"}));
        EXPECT_EQ(r.status, 0);
        ASSERT_EQ(r.frames.size(), static_cast<std::size_t>(2 * waits + 1));
        // The second search's waits start at index 5, right after the first one's five.
        const Frame& again = r.frames[waits + at_seelist];
        EXPECT_EQ(again.line(2), title);
        EXPECT_EQ(again.row, 7);
        // The rows below the first prompt must be blank, so the first card is gone before the new
        // banner appears.
        for (int row = 8; row <= 25; ++row)
            EXPECT_EQ(again.line(row), "") << "row " << row;
        EXPECT_EQ(r.frames[waits + at_pause].text(), card(614).text());
    }
    // An empty answer and a wrong letter end the search just as "n" does. Six frames show that no
    // second search began to wait.
    for (const std::string answer : {"n", "", "x"}) {
        const qvr::test::Run r = search(lines({"n", "paperboy", "pal", "", answer}));
        EXPECT_EQ(r.status, 0) << "returns to the caller after \"" << answer << '"';
        EXPECT_EQ(r.frames.size(), static_cast<std::size_t>(waits + 1));
    }
}

TEST(NameSearch, ThirtySearchesInARowBehaveLikeTheFirst)
{
    constexpr std::size_t repeats = 30;
    std::vector<Step> script;
    for (std::size_t i = 0; i < repeats; ++i)
        script = script + lines({"n", "perfect dark", "usa", "", "y"});
    // Thirty searches answered with "y" and one with "n" make 31, so 31 * 5 + 1 = 156 frames are
    // expected.
    const qvr::test::Run r = search(script + lines({"n", "perfect dark", "usa", "", "n"}));
    EXPECT_EQ(r.status, 0);
    const qvr::test::Run first = lookup("perfect dark", "usa");
    // All the searches are the same, so the index is ignored and one run serves for each. The
    // return type must be spelled out: without it the lambda would return a copy, and the
    // reference handed on would outlive it.
    expect_searches_as_alone(r, repeats + 1, waits, [&](std::size_t) -> const qvr::test::Run& { return first; });
}

} // namespace
