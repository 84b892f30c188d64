// Every card of the catalogue against tests/data/cards.txt, which was written
// from the release table and not from the program: a changed checksum digit
// or a zip name's letter case shows here.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "records/catalogue.hpp"
#include "screens/card.hpp"
#include "support/harness.hpp"

using namespace qvr::test;

namespace {

using Lines = std::vector<std::string>;

// The cards of the golden file by release number; comment lines start with '#'.
std::map<std::uint16_t, Lines> golden_cards()
{
    // A file that can't be opened gives an empty map and no error here; the size check in the
    // first test below is what reports it.
    std::ifstream file(QVR_TEST_DATA_DIR "/cards.txt");
    std::map<std::uint16_t, Lines> cards;
    // Points into the map at the card being read. Entries of a std::map stay in place when others
    // are added.
    Lines* current = nullptr;
    std::string line;
    while (std::getline(file, line)) {
        // Empty lines are skipped only before the first card. After that they count as lines of
        // the current card, so cards must not be separated by blank lines.
        if (line.starts_with('#') || (line.empty() && current == nullptr))
            continue;
        // The lower-case "release " can't be confused with the field lines "Released : " and
        // "Release #: ".
        if (line.starts_with("release ")) {
            current = &cards[static_cast<std::uint16_t>(std::stoi(line.substr(8)))];
            continue;
        }
        if (current != nullptr)
            current->push_back(line);
    }
    return cards;
}

std::string without_trailing_blanks(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

TEST(GoldenCards, TheCatalogueHoldsExactlyTheReleasesOfTheTable)
{
    const auto golden = golden_cards();
    // Stops here on a short read, since the loop of the next test would pass without checking
    // anything if the map were empty.
    ASSERT_EQ(golden.size(), 53u) << "the golden file could not be read in full";
    std::set<std::uint16_t> in_catalogue;
    for (const qvr::gameinfo& g : qvr::releases)
        in_catalogue.insert(g.relnum);
    std::set<std::uint16_t> in_golden;
    for (const auto& [number, lines] : golden)
        in_golden.insert(number);
    EXPECT_EQ(in_catalogue, in_golden);
}

TEST(GoldenCards, EveryCardIsWrittenAndShownAsTheTableHasIt)
{
    const Lines box = {"***************************", "* Found Info:              *", "***************************",
                       ""};
    for (const auto& [number, fields] : golden_cards()) {
        SCOPED_TRACE("release " + std::to_string(number));
        Lines card = box;
        card.insert(card.end(), fields.begin(), fields.end());

        bool found = false;
        const std::uint16_t relnum = number; // clang before 16 cannot capture a structured binding
        const qvr::test::Run run = run_screen([&](qvr::Session& s) { found = qvr::showgame(s.console, relnum); }, {});
        // Ends the whole test at the first release not found, so later releases are then not
        // checked.
        ASSERT_TRUE(found);

        std::string written = "\f";
        for (const std::string& line : card)
            written += line + '\n';
        EXPECT_EQ(run.transcript, written);
        for (std::size_t r = 0; r < 25; ++r) {
            // Rows past the card must be empty, so all 25 are compared. Only the screen comparison
            // trims; the transcript above is matched with its blanks.
            const std::string want = r < card.size() ? without_trailing_blanks(card[r]) : "";
            EXPECT_EQ(run.last().rows[r], want) << "row " << r + 1;
        }
        EXPECT_EQ(run.last().row, static_cast<int>(card.size()) + 1);
        EXPECT_EQ(run.last().col, 1);
    }
}

} // namespace
