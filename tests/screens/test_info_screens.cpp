// The about and credits screens, and the column layout of the greetings.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "screens/about.hpp"
#include "screens/credits.hpp"
#include "support/harness.hpp"

using namespace qvr::test;

namespace {

const std::vector<std::string> about_rows = {
    "               ***************************",
    "               *           ABOUT         *",
    "               ***************************",
    "",
    "QVR (ROM) Info Tool (Version 1.0 Beta) Made in May of 2000",
    "",
    "This tool was made for true ROM collecters and people that just",
    "want to find info on a certain ROM. Lets say you have a .zip file",
    "that you accidentely renamed, and now you want to know the",
    "original zip name. IT COULD HAPPEN! :-)",
    "",
    "Lets say You want to know the checksum of a Rom without actually",
    "having the ROM. What to do? Well...Just look it up with this tool!",
    "",
    "OK...Many of you will think that this tool is so lame it shouldnt",
    "have been released. But I Dont Agree! Just Think if everyone in",
    "the N64 Scene would just make 1 tool,whatever it would be used for",
    "the scene would be much better...(I think)",
    "",
    "/QVR",
};

const std::vector<std::string> credits_rows = {
    "               ***************************",
    "               *          CREDITS        *",
    "               ***************************",
    "",
    "Programming: QVR of Orlavine",
    "",
    "Please report any bugs to me (QVR) on tarvox",
    "And if you have any suggestions please tell me that also!",
    "",
    "I would like to greet the following people:",
    "",
    "Wrenlow   : beta tester           Quibbet   : beta tester",
    "Marrowax  : Orlavine              Fennick   : Orlavine",
    "Olvastro  : checked the checksums Zundrel   : kept the release list",
    "Tibbleroo : late-night company    Quillstead: found the first bug",
    "Nimsquit  : ideas for the menu    Yarrowin  : proofreading",
    "Plimsy    : lent a spare drive    Vantrel   : Orlavine",
    "Ostrubel  : moral support         Gemmock   : beta tester",
    "Brannick  : for the patience",
    "Keldaroo  : for asking when it would be done",
    "",
    "And everyone who I forgot to add...sorry about that.",
};

// Screen rows of the greetings block: rows 12 to 18 hold two entries, 19
// and 20 one.
constexpr int block_first_row = 12;
constexpr int block_last_row = 20;
constexpr int last_paired_row = 18;

struct InfoScreen {
    const char* name;
    std::function<void(qvr::Session&)> show;
    const char* option; // its number at the menu
    const std::vector<std::string>* rows;
};

// Names the case in test failures.
void PrintTo(const InfoScreen& screen, std::ostream* os) { *os << screen.name; }

// What the screen operation writes: every row with its line end but the last.
std::string written(const std::vector<std::string>& rows)
{
    std::string text = "\f";
    for (const std::string& row : rows)
        text += row + '\n';
    text.pop_back();
    return text;
}

class InfoScreenTest : public ::testing::TestWithParam<InfoScreen> {
protected:
    const std::vector<std::string>& rows() const { return *GetParam().rows; }
    int last_row() const { return static_cast<int>(rows().size()); }
    int after_last_col() const { return static_cast<int>(rows().back().size()) + 1; }
};

TEST_P(InfoScreenTest, WaitsRightAfterItsLastLine)
{
    const auto r = run_screen(GetParam().show, lines({""}));
    ASSERT_GE(r.frames.size(), 1u);
    EXPECT_EQ(r.frames[0].text(), screen_of(rows()));
    EXPECT_EQ(r.frames[0].col, after_last_col());
    EXPECT_EQ(r.frames[0].row, last_row());
}

TEST_P(InfoScreenTest, WritesEachLineExactlyAndNothingTrailing)
{
    // The screen trims its rows; the transcript has every blank written, so
    // this also proves no line (the greetings included) ends in padding.
    const auto r = run_screen(GetParam().show, lines({""}));
    EXPECT_EQ(r.transcript, written(rows()) + "\n");
}

TEST_P(InfoScreenTest, TextTypedAtThePauseEchoesAfterTheLastLineAndIsDropped)
{
    const auto r = run_screen(GetParam().show, {keys("abc"), keys("\r")});
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.frames.size(), 3u); // one pause, typed in two goes, then the end
    EXPECT_EQ(r.frames[1].line(last_row()), rows().back() + "abc");
    EXPECT_EQ(r.frames[1].col, after_last_col() + 3);
    EXPECT_EQ(r.frames[1].row, last_row());
    // Enter ends the pause and the screen returns below its last line.
    EXPECT_EQ(r.last().col, 1);
    EXPECT_EQ(r.last().row, last_row() + 1);
}

TEST_P(InfoScreenTest, FromTheMenuShowsTheScreenThenTheMenuAfresh)
{
    const auto p = run_program(lines({GetParam().option, "abc", "6"}));
    EXPECT_EQ(p.status, 0);
    ASSERT_EQ(p.frames.size(), 4u);
    EXPECT_EQ(p.frames[1].text(), screen_of(rows()));
    EXPECT_EQ(p.frames[2].text(), p.frames[0].text());
    EXPECT_EQ(p.frames[2].col, p.frames[0].col);
    EXPECT_EQ(p.frames[2].row, p.frames[0].row);
}

TEST_P(InfoScreenTest, AnOptionTypedAtThePauseDoesNotAnswerTheMenu)
{
    // The "6" goes with the pause; the menu then waits until the input ends.
    const auto p = run_program(lines({GetParam().option, "6"}));
    EXPECT_EQ(p.status, 1);
    ASSERT_EQ(p.frames.size(), 4u);
    EXPECT_EQ(p.frames[2].text(), p.frames[0].text());
}

INSTANTIATE_TEST_SUITE_P(Screens, InfoScreenTest,
                         ::testing::Values(InfoScreen{"about", qvr::about, "4", &about_rows},
                                           InfoScreen{"credits", qvr::credits, "5", &credits_rows}),
                         [](const ::testing::TestParamInfo<InfoScreen>& info) { return std::string(info.param.name); });

// A handle field: a handle from its first column, then only blanks.
void expect_handle_field(std::string_view field)
{
    ASSERT_FALSE(field.empty());
    EXPECT_NE(field.front(), ' ') << "handle not left-justified: [" << field << "]";
    const std::size_t end = field.find(' ');
    if (end != std::string_view::npos) {
        EXPECT_EQ(field.find_first_not_of(' ', end), std::string_view::npos) << "[" << field << "]";
    }
}

TEST(CreditsGreetings, EveryEntryKeepsItsColumns)
{
    const auto r = run_screen(qvr::credits, lines({""}));
    ASSERT_GE(r.frames.size(), 1u);
    const Frame& screen = r.frames[0];
    for (int row = block_first_row; row <= block_last_row; ++row) {
        SCOPED_TRACE("screen row " + std::to_string(row));
        const std::string_view line = screen.line(row);
        const bool paired = row <= last_paired_row;
        ASSERT_GT(line.size(), paired ? 46u : 12u);

        expect_handle_field(line.substr(0, 10)); // columns 1-10
        EXPECT_EQ(line.substr(10, 2), ": ");     // columns 11-12
        EXPECT_NE(line[12], ' ') << "role starts in column 13";
        if (paired) {
            // The first role is padded through column 34: the second
            // handle starts right at column 35.
            expect_handle_field(line.substr(34, 10)); // columns 35-44
            EXPECT_EQ(line.substr(44, 2), ": ");      // columns 45-46
            EXPECT_NE(line[46], ' ') << "second role starts in column 47";
        }
        EXPECT_EQ(line.find(": ", paired ? 46 : 12), std::string_view::npos) << "one entry too many";
    }
}

} // namespace
