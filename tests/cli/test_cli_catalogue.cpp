// show, find and list against the dialogue: the card each prints is the
// card the dialogue's own searches leave on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup/name_search.hpp"
#include "lookup/numbersearch.hpp"
#include "records/catalogue.hpp"
#include "records/name_tables.hpp"
#include "support/cli_run.hpp"
#include "support/harness.hpp"

namespace qvr::test {
namespace {

// The screen at a search's pause as lines, the empty rows below it dropped.
std::vector<std::string> screen_lines(const Frame& frame)
{
    std::vector<std::string> rows(frame.rows.begin(), frame.rows.end());
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}

// The output's lines as a frame holds them: without trailing blanks.
std::vector<std::string> trimmed_lines(std::string_view text)
{
    std::vector<std::string> rows = lines_of(text);
    for (std::string& row : rows)
        row.erase(row.find_last_not_of(' ') + 1);
    return rows;
}

// The dialogue's number search for number, at its pause.
std::vector<std::string> dialogue_number_card(const std::string& number)
{
    const Run r = run_screen([](Session& s) { numbersearch(s); }, lines({"n", number, "", "n"}));
    return screen_lines(r.frames.at(2));
}

std::vector<std::string> dialogue_name_card(const std::string& name, const std::string& format)
{
    const Run r = run_screen([](Session& s) { rominfo(s); }, lines({"n", name, format, "", "n"}));
    return screen_lines(r.frames.at(3));
}

TEST(CliShow, EveryReleaseShowsTheDialoguesCard)
{
    for (const gameinfo& release : releases) {
        const std::string number = std::to_string(release.relnum);
        const CliRun r = run_cli({"show", number});
        EXPECT_EQ(r.status, 0) << number;
        EXPECT_EQ(r.err, "") << number;
        EXPECT_EQ(trimmed_lines(r.out), dialogue_number_card(number)) << number;
    }
}

TEST(CliShow, AnUnknownNumberIsNoInfoFoundAndStatusOne)
{
    const CliRun r = run_cli({"show", "0", "65535"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "No Info Found!\n\nNo Info Found!\n");
    EXPECT_EQ(r.err, "");
}

TEST(CliShow, SeveralNumbersGiveTheirCardsInOrderOneBlankLineApart)
{
    const CliRun r = run_cli({"show", "586", "1", "0664"});
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> expected = dialogue_number_card("586");
    expected.emplace_back("");
    expected.emplace_back("No Info Found!");
    expected.emplace_back("");
    for (const std::string& line : dialogue_number_card("664"))
        expected.push_back(line);
    EXPECT_EQ(trimmed_lines(r.out), expected);
}

struct FormatKeys {
    const char* format;
    std::span<const KeyEntry> keys;
};

TEST(CliFind, EveryNameKeyFindsTheDialoguesCard)
{
    for (const FormatKeys& table :
         {FormatKeys{"pal", pal_names}, FormatKeys{"usa", usa_names}, FormatKeys{"jap", jap_names}}) {
        for (const KeyEntry& key : table.keys) {
            const std::string name(key.key);
            const CliRun r = run_cli({"find", name, table.format});
            EXPECT_EQ(r.status, 0) << name;
            EXPECT_EQ(trimmed_lines(r.out), dialogue_name_card(name, table.format)) << name;
        }
    }
}

// The command line reads the format more kindly than the dialogue, which
// takes it in lowercase alone: the usage, README and manual say so.
TEST(CliFind, TheFormatIsAChoiceOfThreeInAnyCase)
{
    for (const char* format : {"PAL", "Pal", "pAl"}) {
        const CliRun r = run_cli({"find", "paperboy", format});
        EXPECT_EQ(r.status, 0) << format;
        EXPECT_EQ(trimmed_lines(r.out), dialogue_name_card("paperboy", "pal")) << format;
    }
}

// Likewise a number: decimal digits, leading zeros allowed (the dialogue
// finds no card for "0586"); a sign, a blank or a letter is a usage error.
TEST(CliShow, ANumberIsDecimalDigitsWithLeadingZerosAllowed)
{
    const CliRun plain = run_cli({"show", "586"});
    for (const char* number : {"0586", "00586", "0000000000586"}) {
        const CliRun r = run_cli({"show", number});
        EXPECT_EQ(r.status, 0) << number;
        EXPECT_EQ(r.out, plain.out) << number;
    }
}

TEST(CliFind, TheNameIsComparedExactly)
{
    for (const char* name : {"Paperboy", "paperboy ", " paperboy", "paper boy", "", "resident evil"}) {
        const CliRun r = run_cli({"find", name, "pal"});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.out, "No Info Found!\n") << name;
    }
    // A name of another format only.
    const CliRun other = run_cli({"find", "cybertiger", "pal"});
    EXPECT_EQ(other.out, "No Info Found!\n");
}

TEST(CliList, OneReleaseALineInAlignedColumns)
{
    const CliRun r = run_cli({"list"});
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> rows = lines_of(r.out);
    ASSERT_EQ(rows.size(), releases.size());
    EXPECT_EQ(rows.front().substr(0, 23), "572  NBA Jam 2000 [PAL]");
    const std::size_t zip_column = rows.front().size() - releases.front().zipname.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const gameinfo& release = releases[i];
        const std::string& row = rows[i];
        EXPECT_EQ(row.substr(0, 5), std::to_string(release.relnum) + "  ") << row;
        EXPECT_EQ(row.substr(5, release.cardname.size()), release.cardname) << row;
        EXPECT_EQ(row.substr(zip_column), release.zipname) << row;
        EXPECT_EQ(row[zip_column - 1], ' ') << row;
    }
}

} // namespace
} // namespace qvr::test
