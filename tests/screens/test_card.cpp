// The info card: whole cards as the screen shows them, and the exact text
// written, for releases that each show one of the card's special cases.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "screens/card.hpp"
#include "support/harness.hpp"

using namespace qvr::test;

namespace {

// These two lines build the box in card_lines and again in ResultDrawsOnlyTheBox, so a change to
// either shows in both places.
constexpr std::string_view bar_line = "***************************";
constexpr std::string_view box_line = "* Found Info:              *";

// One release and the card it must give. The views point at string literals, which live for the
// whole program, so gtest may copy a case freely.
struct CardCase {
    std::uint16_t relnum;
    std::vector<std::string_view> fields; // the lines from row 5 on, exactly as written
};

// gtest finds this by argument-dependent lookup when it prints a parameter. Without it a failing
// case would be shown as raw bytes.
void PrintTo(const CardCase& c, std::ostream* os) { *os << "release " << c.relnum; }

// The box, the blank row, then the field lines.
std::vector<std::string> card_lines(const std::vector<std::string_view>& fields)
{
    // Three box lines and the empty string make four rows, which is why the fields start at row 5.
    std::vector<std::string> all{std::string(bar_line), std::string(box_line), std::string(bar_line), ""};
    all.insert(all.end(), fields.begin(), fields.end());
    return all;
}

// The screen as Frame::text gives it: rows without their trailing blanks.
std::string card_screen(std::vector<std::string> rows)
{
    // The rows came in by value, so trimming changes only this copy. The written text keeps its
    // blanks: "Other    : " is compared as "Other    :" on the screen but in full in the
    // transcript.
    for (std::string& row : rows)
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
    return qvr::test::screen_of(rows);
}

// What the console was asked to do: a clear, then every line with its end.
std::string transcript_of(const std::vector<std::string>& rows)
{
    // The form feed stands for the clear. The last row gets its '\n' too, which is what leaves the
    // cursor one row below the card.
    std::string text = "\f";
    for (const std::string& row : rows)
        text += row + '\n';
    return text;
}

// Checks a card twice, as the screen shows it and as it was written, because the screen alone
// can't prove trailing blanks. The transcript must match from its first character, so this only
// suits a run that writes nothing before the card.
void expect_card(const qvr::test::Run& run, const std::vector<std::string_view>& fields)
{
    const std::vector<std::string> rows = card_lines(fields);
    EXPECT_EQ(run.last().text(), card_screen(rows));
    EXPECT_EQ(run.transcript, transcript_of(rows));
    EXPECT_EQ(run.last().col, 1);
    // The cursor ends on the row after the card. Release 572 has 12 fields, so 4 + 12 = 16 rows
    // and the cursor is on row 17; release 573 has 11 and ends on row 16.
    EXPECT_EQ(run.last().row, static_cast<int>(rows.size()) + 1);
}

// The trailing blank in "Game Type: " and "Other    : " matters, since expect_card compares the
// transcript exactly.
const std::vector<CardCase> catalogue_cards = {
    {572, // with the "Release #: " line
     {"Name     : NBA Jam 2000 [PAL]", "Released : January 14, 2000", "Release #: 572",
      "Group    : Network International Ltd.", "Size     : 128 Mbit [16 MB]", "Checksum : $B6D0CAA0, $E3F493C8",
      "CIC Chip : 6102", "Game Type: Basketball", "Crack    : NO", "Trainer  : NO", "Zipname  : Nil-nj2k.zip",
      "Other    : "}},
    {573, // without it: the group follows the date directly
     {"Name     : A Bugs Life [PAL]", "Released : January 14, 2000", "Group    : iNTERNATiONAL NETWORK of CHAOS",
      "Size     : 96 Mbit [12 MB]", "Checksum : $8F12C096, $45DC17E1", "CIC Chip : 6102", "Game Type: N/A",
      "Crack    : NO", "Trainer  : YES", "Zipname  : Inc-bugs.zip", "Other    : "}},
    {578, // the longest line of the catalogue, 58 characters
     {"Name     : Robot Ponkottsu 64: Caramel of the 7 Seas [JAP]", "Released : January 16, 2000", "Release #: 578",
      "Group    : MENACE", "Size     : 256 Mbit [32 MB]", "Checksum : $272B690F, $AD0A7A77", "CIC Chip : 6102",
      "Game Type: N/A", "Crack    : NO", "Trainer  : NO", "Zipname  : Mnc-rp64.zip", "Other    : "}},
    {585, // a checksum with a leading zero
     {"Name     : Vigilante 8 2nd Offense [USA]", "Released : February 2, 2000", "Group    : THE CORPORATION",
      "Size     : 96 Mbit [12 MB]", "Checksum : $F5C5866D, $052713D9", "CIC Chip : 6102", "Game Type: N/A",
      "Crack    : NO", "Trainer  : NO", "Zipname  : Tc-vig82.zip", "Other    : "}},
    {613, // the empty game type: the label alone, its blank included
     {"Name     : Tony Hawks Pro Skater [USA]", "Released : March 15, 2000", "Group    : MENACE",
      "Size     : 96 Mbit [12 MB]", "Checksum : $204EC022, $B119D185", "CIC Chip : 6102",
      "Game Type: ", "Crack    : NO", "Trainer  : YES", "Zipname  : mnc-thps.zip", "Other    : "}},
    {616, // CIC 6103 and a cracked image
     {"Name     : Pokemon Stadium [PAL]", "Released : March 23, 2000", "Group    : THE CORPORATION",
      "Size     : 256 Mbit [32 MB]", "Checksum : $84077275, $57315B9C", "CIC Chip : 6103",
      "Game Type: ", "Crack    : YES", "Trainer  : NO", "Zipname  : Tc-pokep.zip", "Other    : "}},
    {658, // CIC 6105 and the archive name without a hyphen
     {"Name     : Perfect Dark [USA]", "Released : May 19, 2000", "Group    : MSFTUG", "Size     : 256 Mbit [32 MB]",
      "Checksum : $DDF460CC, $3CA634C0", "CIC Chip : 6105", "Game Type: N/A", "Crack    : NO", "Trainer  : NO",
      "Zipname  : Msftug69.zip", "Other    : "}},
};

class CatalogueCard : public ::testing::TestWithParam<CardCase> {};

// Goes through showgame, so the lookup by number is tested along with the drawing. The key list is
// empty because the card is drawn without waiting for input.
TEST_P(CatalogueCard, IsDrawnLineByLine)
{
    const CardCase& c = GetParam();
    // Starts as false so that only a true result from showgame can satisfy the check below.
    bool found = false;
    const qvr::test::Run run = run_screen([&](qvr::Session& s) { found = qvr::showgame(s.console, c.relnum); }, {});
    EXPECT_TRUE(found);
    expect_card(run, c.fields);
}

// The generated names end in, for example, "release572". gtest needs parameter names to be unique,
// so a release may appear only once in catalogue_cards.
INSTANTIATE_TEST_SUITE_P(Releases, CatalogueCard, ::testing::ValuesIn(catalogue_cards),
                         [](const auto& info) { return "release" + std::to_string(info.param.relnum); });

// Values no catalogue entry carries still have their own lines.
TEST(CardValues, UnusedValuesAreDrawnWithTheirLines)
{
    // Handed straight to showinfo, with no lookup. 65535 is the largest release number the type
    // holds, 0x0000000F must be padded to eight digits, and 224 Mbit divided by 8 gives the 28 MB
    // expected below.
    const qvr::gameinfo unknown{.relnum = 65535,
                                .cardname = "Test Cart [USA]",
                                .reldate = "June 30, 2000",
                                .shownum = true,
                                .groupname = "QA",
                                .romsize = qvr::Megabits::m224,
                                .check1 = 0x00000000,
                                .check2 = 0x0000000F,
                                .cic = qvr::BootChip::c6101,
                                .gametype = "",
                                .cracked = qvr::Flag::na,
                                .trained = qvr::Flag::na,
                                .zipname = "qa-test.zip",
                                .othertext = "note"};
    expect_card(run_screen([&](qvr::Session& s) { qvr::showinfo(s.console, unknown); }, {}),
                {"Name     : Test Cart [USA]", "Released : June 30, 2000", "Release #: 65535", "Group    : QA",
                 "Size     : 224 Mbit [28 MB]", "Checksum : $00000000, $0000000F", "CIC Chip : 6101",
                 "Game Type: ", "Crack    : N/A", "Trainer  : N/A", "Zipname  : qa-test.zip", "Other    : note"});

    // The counterpart: shownum is false, so number 7 must not appear and the card has 11 fields
    // instead of 12. The checksums use all eight digits, and 512 Mbit gives 64 MB.
    const qvr::gameinfo other{.relnum = 7,
                              .cardname = "Other Cart [JAP]",
                              .reldate = "May 1, 2000",
                              .shownum = false,
                              .groupname = "QA",
                              .romsize = qvr::Megabits::m512,
                              .check1 = 0xFFFFFFFF,
                              .check2 = 0x10000000,
                              .cic = qvr::BootChip::c6104,
                              .gametype = "N/A",
                              .cracked = qvr::Flag::yes,
                              .trained = qvr::Flag::yes,
                              .zipname = "qa-oth.zip",
                              .othertext = ""};
    expect_card(run_screen([&](qvr::Session& s) { qvr::showinfo(s.console, other); }, {}),
                {"Name     : Other Cart [JAP]", "Released : May 1, 2000", "Group    : QA",
                 "Size     : 512 Mbit [64 MB]", "Checksum : $FFFFFFFF, $10000000", "CIC Chip : 6104", "Game Type: N/A",
                 "Crack    : YES", "Trainer  : YES", "Zipname  : qa-oth.zip", "Other    : "});
}

TEST(CardScreen, ReplacesWhateverTheScreenShowed)
{
    const qvr::test::Run run = run_screen(
        [](qvr::Session& s) {
            // Every cell but the last column filled, the cursor left mid-screen.
            for (int row = 1; row <= 25; ++row) {
                s.console.move(1, row);
                // 79 characters from column 1 stop short of the last of the 80 columns, so no row
                // runs on into the next.
                s.console.write(std::string(79, '#'));
            }
            // A card drawn from the cursor instead of the top left corner would miss the row
            // checks below.
            s.console.move(40, 12);
            // The release must be one without a "Release #: " line, because the search for a
            // leftover '#' would otherwise find the card's own.
            qvr::showgame(s.console, 585);
        },
        {});
    const std::string& all = run.last().text();
    EXPECT_EQ(all.find('#'), std::string::npos) << all;
    EXPECT_EQ(run.last().line(1), bar_line);
    EXPECT_EQ(run.last().line(5), "Name     : Vigilante 8 2nd Offense [USA]");
    // Release 585 has 11 fields on rows 5 to 15, so this is its last row, with the trailing blank
    // trimmed.
    EXPECT_EQ(run.last().line(15), "Other    :");
    for (int row = 16; row <= 25; ++row)
        EXPECT_EQ(run.last().line(row), "") << "row " << row;
    EXPECT_EQ(run.last().col, 1);
    EXPECT_EQ(run.last().row, 16);
}

// The text written first must be gone afterwards. It also stands in the transcript ahead of the
// box, so expect_card can't be used here.
TEST(CardScreen, ResultDrawsOnlyTheBox)
{
    const qvr::test::Run run = run_screen(
        [](qvr::Session& s) {
            s.console.write("No Info Found!");
            qvr::result(s.console);
        },
        {});
    EXPECT_EQ(run.last().text(), card_screen({std::string(bar_line), std::string(box_line), std::string(bar_line)}));
    EXPECT_EQ(run.last().col, 1);
    // Three box rows and a blank one put the cursor on row 5, where the first field of a card
    // would go.
    EXPECT_EQ(run.last().row, 5);
}

TEST(CardScreen, NumbersWithoutAnEntryDrawNothing)
{
    std::vector<std::uint16_t> missing = {0,   571, 575, 576, 577, 579, 581, 584, 588, 593, 601,
                                          602, 604, 606, 608, 610, 612, 630, 657, 665, 999, 65535};
    // Adds the 23 numbers between releases 631 and 655. With the 17 listed above that lie from 572
    // to 664, 40 of those 93 numbers are missing, which leaves 53, the count the golden test
    // expects.
    for (std::uint16_t n = 632; n <= 654; ++n)
        missing.push_back(n);
    for (const std::uint16_t n : missing) {
        // Starts as true, so the check fails unless showgame itself reports false.
        bool found = true;
        const qvr::test::Run run = run_screen([&](qvr::Session& s) { found = qvr::showgame(s.console, n); }, {});
        EXPECT_FALSE(found) << n;
        // Not even a clear may be written, so a failed lookup leaves the caller's screen as it
        // was.
        EXPECT_EQ(run.transcript, "") << n;
        EXPECT_EQ(run.last().text(), card_screen({})) << n;
    }
}

} // namespace
