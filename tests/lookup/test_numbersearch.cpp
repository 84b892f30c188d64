// The release-number search: exact keys, the no-info box, the card of every
// catalogue release, the two [Y/N] prompts and searches repeated in a row.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "lookup/numbersearch.hpp"
#include "lookup/search_checks.hpp"
#include "records/catalogue.hpp"
#include "screens/card.hpp"
#include "support/harness.hpp"

using namespace qvr::test;

namespace {

// Frames of one search answered with "n", the number, Enter and "n".
enum Wait { at_seelist, at_number, at_pause, at_another, waits };

// The lambda enters numbersearch directly, so a script begins at the see-list prompt and not at
// the menu, and a return from the search ends the run.
qvr::test::Run search(const std::vector<Step>& script)
{
    return run_screen([](qvr::Session& s) { qvr::numbersearch(s); }, script);
}

// The answers are no list, the number, Enter at the pause and no further search. That makes waits
// + 1 = 5 frames: the four named by Wait and the one after the last answer.
qvr::test::Run search_for(const std::string& number) { return search(lines({"n", number, "", "n"})); }

// The cursor is compared along with the text, because two screens with equal text can still leave
// the next output in different places.
void expect_same_screen(const Frame& shown, const Frame& expected)
{
    EXPECT_EQ(shown.text(), expected.text());
    EXPECT_EQ(shown.col, expected.col);
    EXPECT_EQ(shown.row, expected.row);
}

void expect_no_info_box(const qvr::test::Run& r)
{
    // A fatal assertion in a helper leaves only the helper, which is enough here: the frames
    // indexed below are read only when all five exist.
    ASSERT_EQ(r.frames.size(), static_cast<std::size_t>(waits + 1));
    expect_box_at_pause(r.frames[at_pause]);
    const Frame& prompt = r.frames[at_another];
    EXPECT_EQ(prompt.line(6), shown(syn));
    // Columns count from 1, so a cursor just behind the prompt stands at the prompt's length plus
    // one. The length is that of syn itself, not of the text read back from the row.
    EXPECT_EQ(prompt.col, static_cast<int>(syn.size()) + 1);
    EXPECT_EQ(prompt.row, 6);
}

// The parameter is the text typed at the number prompt, kept as a string so that blanks, signs and
// leading zeros reach the search unchanged.
class NumberMisses : public ::testing::TestWithParam<std::string> {};

TEST_P(NumberMisses, ShowTheNoInfoBox) { expect_no_info_box(search_for(GetParam())); }

// Several of these would equal 572 if read as a number, such as "0572", "+572" and the hexadecimal
// "$23C" (2*256 + 3*16 + 12), so they fail only while keys are compared as text. 575, 630 and 657
// are gaps in the catalogue, and 571 and 665 lie just outside its ends.
INSTANTIATE_TEST_SUITE_P(InexactOrUnknown, NumberMisses,
                         ::testing::Values(" 572", "572 ", "0572", "+572", "572.0", "", "575", "630", "657", "571",
                                           "665", "5 72", "$23C"));

TEST(NumberSearch, FirstAndLastNumbersShowTheirCards)
{
    for (std::uint16_t relnum : {572, 664}) {
        const qvr::test::Run r = search_for(std::to_string(relnum));
        ASSERT_EQ(r.frames.size(), static_cast<std::size_t>(waits + 1));
        expect_same_screen(r.frames[at_pause], card(relnum));
    }
}

TEST(NumberSearch, EveryCatalogueNumberFindsItsOwnCard)
{
    for (const auto& release : qvr::releases) {
        SCOPED_TRACE(release.relnum);
        const qvr::test::Run r = search_for(std::to_string(release.relnum));
        ASSERT_EQ(r.frames.size(), static_cast<std::size_t>(waits + 1));
        expect_same_screen(r.frames[at_pause], card(release.relnum));
        // The another-search prompt follows on the row below the pause.
        const Frame& prompt = r.frames[at_another];
        EXPECT_EQ(prompt.line(prompt.row), shown(syn));
        // Cards differ in length by a line, so the prompt's row is checked against the pause's row
        // and not against a fixed number.
        EXPECT_EQ(prompt.row, r.frames[at_pause].row + 1);
    }
}

TEST(NumberSearch, OpeningScreenAsksForTheListOnRowFive)
{
    const qvr::test::Run r = search_for("586");
    // Only the first frame is examined, so the number searched for has no bearing on the result.
    const Frame& first = r.frames[at_seelist];
    EXPECT_EQ(first.line(1), "Please Use The Dextrose Release List");
    for (int row = 2; row <= 4; ++row)
        EXPECT_EQ(first.line(row), "");
    EXPECT_EQ(first.line(5), shown(wsyn));
    EXPECT_EQ(first.col, static_cast<int>(wsyn.size()) + 1);
    EXPECT_EQ(first.row, 5);
}

struct SeeListCase {
    std::string answer;
    bool shows_list;
    // GoogleTest prints a failing parameter through this operator; the quotes make an empty answer
    // or a leading blank visible.
    friend std::ostream& operator<<(std::ostream& os, const SeeListCase& c) { return os << '"' << c.answer << '"'; }
};

class SeeListAnswers : public ::testing::TestWithParam<SeeListCase> {};

// Only the first character decides: "yes" opens the list, while " y" does not because it begins
// with a blank.
TEST_P(SeeListAnswers, ShowTheListOnlyForAnInitialY)
{
    const SeeListCase& c = GetParam();
    // With the list, two extra Enters answer its pauses.
    const qvr::test::Run r =
        c.shows_list ? search(lines({c.answer, "", "", "586", "", "n"})) : search(lines({c.answer, "586", "", "n"}));
    // The list's two pauses come between the see-list prompt and the number prompt, so each later
    // frame moves up by two. The number prompt, for example, goes from frame 1 to frame 3, and the
    // total from 5 to 7.
    const std::size_t list_waits = c.shows_list ? 2 : 0;
    ASSERT_EQ(r.frames.size(), waits + list_waits + 1);
    const Frame& prompt = r.frames[at_number + list_waits];
    if (c.shows_list) {
        // When the list is shown, the frame at the usual place of the number prompt is the list's
        // first page.
        EXPECT_EQ(r.frames[at_number].line(1), "A Bugs Life                         [PAL] [573]");
        EXPECT_EQ(prompt.line(23), "Worms Armageddon          [USA] [615]");
        EXPECT_EQ(prompt.line(24), "") << "the line of the list's last pause";
        EXPECT_EQ(prompt.line(25), "Enter The Release #:");
        EXPECT_EQ(prompt.row, 25);
    } else {
        // The typed answer is echoed behind the prompt, so the row holds both.
        EXPECT_EQ(prompt.line(5), shown(wsyn + c.answer));
        EXPECT_EQ(prompt.line(6), "Enter The Release #:");
        EXPECT_EQ(prompt.line(7), "");
        EXPECT_EQ(prompt.row, 6);
    }
    // The number prompt has 20 characters, which puts the cursor in column 21 in both cases.
    EXPECT_EQ(prompt.col, 21);
    // Either way the number typed next is the one looked up.
    expect_same_screen(r.frames[at_pause + list_waits], card(586));
}

INSTANTIATE_TEST_SUITE_P(Answers, SeeListAnswers,
                         ::testing::Values(SeeListCase{"y", true}, SeeListCase{"Y", true}, SeeListCase{"yes", true},
                                           SeeListCase{"n", false}, SeeListCase{"", false}, SeeListCase{" y", false},
                                           SeeListCase{"N", false}));

struct AnotherCase {
    std::string answer;
    bool repeats;
    friend std::ostream& operator<<(std::ostream& os, const AnotherCase& c) { return os << '"' << c.answer << '"'; }
};

class AnotherSearchAnswers : public ::testing::TestWithParam<AnotherCase> {};

TEST_P(AnotherSearchAnswers, RestartOnYReturnOtherwise)
{
    const AnotherCase& c = GetParam();
    // From the menu, so that a return shows the menu and "6" then exits.
    const qvr::test::Run r = run_program(lines({"2", "n", "575", "", c.answer}) +
                                         (c.repeats ? lines({"n", "586", "", "n", "6"}) : lines({"6"})));
    EXPECT_EQ(r.status, 0);
    // Frame 0 is the menu; the search's waits follow it.
    ASSERT_GT(r.frames.size(), static_cast<std::size_t>(waits + 1));
    // The menu is frame 0 and the first search fills frames 1 to 4, so frame 5 is the first screen
    // after the answer under test.
    const Frame& after = r.frames[1 + waits];
    if (c.repeats) {
        EXPECT_EQ(after.line(1), "Please Use The Dextrose Release List");
        for (int row = 2; row <= 4; ++row)
            EXPECT_EQ(after.line(row), "") << "row " << row;
        EXPECT_EQ(after.row, 5) << "a cleared screen, the see-list prompt on row 5";
        for (int row = 6; row <= 25; ++row)
            EXPECT_EQ(after.line(row), "") << "row " << row;
        // The second search starts at frame 5, and its pause is two waits later, in frame 7.
        expect_same_screen(r.frames[1 + waits + at_pause], card(586));
    } else {
        EXPECT_EQ(after.line(2), "               *   QVR (ROM) Info Tool   *");
        EXPECT_EQ(after.line(16), "Option:");
        EXPECT_EQ(after.row, 16);
        // Seven frames in all: the menu, four waits, the menu again and the one after "6".
        EXPECT_EQ(r.frames.size(), static_cast<std::size_t>(1 + waits + 2));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, AnotherSearchAnswers,
                         ::testing::Values(AnotherCase{"y", true}, AnotherCase{"Y", true}, AnotherCase{"yes", true},
                                           AnotherCase{"n", false}, AnotherCase{"N", false}, AnotherCase{"", false},
                                           AnotherCase{"x", false}, AnotherCase{" y", false}));

TEST(NumberSearch, TextTypedAtThePauseStaysVisibleAndIsDropped)
{
    // A "y" at the pause must not count as the answer to another search.
    const qvr::test::Run r = search(lines({"n", "575", "y", "n"}));
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.frames.size(), static_cast<std::size_t>(waits + 1));
    const Frame& prompt = r.frames[at_another];
    // The dropped text is echoed on the pause's row, so the next prompt must start below it, on
    // row 6.
    EXPECT_EQ(prompt.line(5), "y");
    EXPECT_EQ(prompt.line(6), shown(syn));
    EXPECT_EQ(r.last().line(6), syn + "n");
}

TEST(NumberSearch, FiftySearchesInARowBehaveLikeTheFirst)
{
    constexpr std::size_t repeats = 50;
    std::vector<Step> script;
    for (std::size_t i = 0; i < repeats; ++i)
        script = script + lines({"n", i % 2 ? "586" : "575", "", "y"});
    // The loop's last "y" opens a 51st search, which this "n" ends.
    script = script + lines({"n", "586", "", "n"});
    const qvr::test::Run r = search(script);
    EXPECT_EQ(r.status, 0);
    const qvr::test::Run miss = search_for("575");
    const qvr::test::Run hit = search_for("586");
    // Odd searches look up 586 and even ones 575, except the last: i = 50 is even but asks for
    // 586, hence the extra test. The lambda returns references, so miss and hit must outlive this
    // call.
    expect_searches_as_alone(r, repeats + 1, waits, [&](std::size_t i) -> const qvr::test::Run& {
        return (i % 2 == 1 || i == repeats) ? hit : miss;
    });
}

} // namespace
