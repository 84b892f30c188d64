// Facts that hold over the whole catalogue. Counting them catches a slip in
// copying an entry without restating the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/catalogue.hpp"
#include "screens/card.hpp"
#include "support/harness.hpp"

using namespace qvr::test;

namespace {

using Card = std::vector<std::string>; // the lines written, without line ends

// Every card of the catalogue as written to the console, by release number.
class DrawnCatalogue : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so all cards are drawn in a
    // single run and shared. A failed assertion here returns early and leaves cards_ incomplete.
    static void SetUpTestSuite()
    {
        std::vector<std::uint16_t> order;
        const qvr::test::Run run = run_screen(
            [&](qvr::Session& s) {
                // The range is wider than the catalogue on both sides, so a card drawn for a
                // number outside it would be noticed too. The numbers are kept in drawing order,
                // to be matched with the cards below.
                for (std::uint16_t n = 500; n < 700; ++n)
                    if (qvr::showgame(s.console, n))
                        order.push_back(n);
            },
            {});
        // Each card starts with a clear; split the transcript there.
        std::vector<Card> split;
        // A clear opens a card with one empty line, a line end opens the next line, and other
        // characters extend the current one: "\fab\ncd\n" becomes "ab", "cd" and "". The
        // transcript has to begin with a clear, since the other branches need a card to add to.
        for (char ch : run.transcript) {
            if (ch == '\f')
                split.push_back({""});
            else if (ch == '\n')
                split.back().push_back("");
            else
                split.back().back() += ch;
        }
        // Cards and numbers are paired by position alone, so the two counts must agree first.
        ASSERT_EQ(split.size(), order.size());
        for (std::size_t i = 0; i < split.size(); ++i) {
            // A card whose last line is ended leaves an empty string at the back. It is removed so
            // that a card's size is its number of written lines.
            ASSERT_EQ(split[i].back(), "") << "last line not ended, release " << order[i];
            split[i].pop_back();
            cards_[order[i]] = split[i];
        }
    }

    // Filled by SetUpTestSuite and only read by the tests. Being a map, it is walked in ascending
    // release number.
    static std::map<std::uint16_t, Card> cards_;

    // How many cards carry this exact line.
    static int count_line(std::string_view line)
    {
        // This counts cards and not occurrences, and the whole line must match, trailing blanks
        // included.
        return static_cast<int>(std::count_if(cards_.begin(), cards_.end(), [&](const auto& c) {
            return std::find(c.second.begin(), c.second.end(), line) != c.second.end();
        }));
    }

    // The numbers of the cards that carry this exact line.
    static std::set<std::uint16_t> with_line(std::string_view line)
    {
        std::set<std::uint16_t> numbers;
        for (const auto& [n, card] : cards_)
            if (std::find(card.begin(), card.end(), line) != card.end())
                numbers.insert(n);
        return numbers;
    }
};

// A static data member that is not inline needs this one definition outside the class.
std::map<std::uint16_t, Card> DrawnCatalogue::cards_;

// The table's length and its ascending order are fixed at build time; what
// is left to check is which numbers it holds and that each is found.
TEST(Catalogue, HoldsTheNumbersFrom572To664ButTheGaps)
{
    EXPECT_EQ(qvr::releases.front().relnum, 572);
    EXPECT_EQ(qvr::releases.front().cardname, "NBA Jam 2000 [PAL]");
    EXPECT_EQ(qvr::releases.back().relnum, 664);
    EXPECT_EQ(qvr::releases.back().cardname, "Indy Racing League 2000 [USA]");

    // There are 40 gaps among the 93 numbers from 572 to 664, which leaves the 53 releases that
    // the other tests count on.
    const std::set<std::uint16_t> gaps = {575, 576, 577, 579, 581, 584, 588, 593, 601, 602, 604, 606, 608, 610,
                                          612, 630, 632, 633, 634, 635, 636, 637, 638, 639, 640, 641, 642, 643,
                                          644, 645, 646, 647, 648, 649, 650, 651, 652, 653, 654, 657};
    for (std::uint16_t n = 572; n <= 664; ++n) {
        const qvr::gameinfo* found = qvr::find_release(n);
        if (gaps.contains(n)) {
            EXPECT_EQ(found, nullptr) << n;
        } else {
            // This one must be fatal, because the next line reads through the pointer.
            ASSERT_NE(found, nullptr) << n;
            EXPECT_EQ(found->relnum, n);
        }
    }
    EXPECT_EQ(qvr::find_release(571), nullptr);
    EXPECT_EQ(qvr::find_release(665), nullptr);
}

TEST(Catalogue, NamesChecksumsAndArchivesAreDistinct)
{
    // A set drops repeats, so a size equal to the number of releases proves that no value occurs
    // twice. Groups do repeat; for them the size is the number of different spellings.
    std::set<std::string_view> names, zips, groups;
    std::set<std::pair<std::uint32_t, std::uint32_t>> checksums;
    for (const qvr::gameinfo& g : qvr::releases) {
        names.insert(g.cardname);
        zips.insert(g.zipname);
        groups.insert(g.groupname);
        // The two checksum words are stored as a pair, so releases may share one word but not
        // both.
        checksums.insert({g.check1, g.check2});
    }
    EXPECT_EQ(names.size(), 53u);
    EXPECT_EQ(zips.size(), 53u);
    EXPECT_EQ(checksums.size(), 53u);
    EXPECT_EQ(groups.size(), 13u);
}

TEST(Catalogue, TextsHaveTheirStoredForms)
{
    // regex_match has to cover the whole string, so no text may stand before or after these
    // patterns. The day is written without a leading zero.
    const std::regex date(R"((January|February|March|April|May|June) [1-9][0-9]?, 2000)");
    const std::regex name(R"([A-Za-z0-9:!\- ]+ \[(PAL|USA|JAP)\])");
    const std::regex zip(R"([A-Za-z0-9]{1,4}-?[A-Za-z0-9]{1,8}\.zip)");
    // The text must be printable ASCII without a blank at either end or two in a row. The empty
    // test comes before front() and back(), which need at least one character; empty text passes,
    // as some game types are empty.
    const auto clean = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= ' ' && c <= '~'; }) &&
               (t.empty() || (t.front() != ' ' && t.back() != ' ')) && t.find("  ") == std::string_view::npos;
    };
    for (const qvr::gameinfo& g : qvr::releases) {
        SCOPED_TRACE(g.relnum);
        EXPECT_TRUE(std::regex_match(std::string(g.reldate), date)) << g.reldate;
        EXPECT_TRUE(std::regex_match(std::string(g.cardname), name)) << g.cardname;
        EXPECT_TRUE(std::regex_match(std::string(g.zipname), zip)) << g.zipname;
        // Without ".zip" this leaves a name of seven or eight characters, as in Nil-nj2k.zip.
        EXPECT_TRUE(g.zipname.size() == 11 || g.zipname.size() == 12) << g.zipname;
        EXPECT_GE(g.cardname.size(), 14u);
        EXPECT_LE(g.cardname.size(), 47u);
        EXPECT_GE(g.groupname.size(), 3u);
        EXPECT_LE(g.groupname.size(), 30u);
        for (std::string_view t : {g.cardname, g.reldate, g.groupname, g.gametype, g.zipname})
            EXPECT_TRUE(clean(t)) << '"' << t << '"';
        EXPECT_EQ(g.othertext, "");
    }
    // Exactly one archive name has no hyphen, which is why the pattern above makes it optional.
    EXPECT_EQ(std::count_if(qvr::releases.begin(), qvr::releases.end(),
                            [](const auto& g) { return g.zipname.find('-') == std::string_view::npos; }),
              1);
}

// Seven titles come in two formats; 597 and 656 differ in the case of a letter.
TEST(Catalogue, TitlesInTwoFormatsAreTheListedPairs)
{
    std::map<std::string, std::vector<std::uint16_t>> by_title;
    for (const qvr::gameinfo& g : qvr::releases) {
        // The format tag with its blank is six characters. With the lower-casing below, releases
        // 597 and 656 both become "nba in the zone 2000" and meet under one key.
        std::string title(g.cardname.substr(0, g.cardname.size() - 6)); // without " [FMT]"
        // Taking each character as unsigned char keeps the argument within the range that tolower
        // accepts.
        std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::tolower(c); });
        // The catalogue is walked in ascending order, so each list comes out with the smaller
        // number first, as the expected pairs are written.
        by_title[title].push_back(g.relnum);
    }
    std::set<std::vector<std::uint16_t>> pairs;
    for (const auto& [title, numbers] : by_title)
        if (numbers.size() > 1)
            pairs.insert(numbers);
    const std::set<std::vector<std::uint16_t>> expected = {{585, 598}, {594, 663}, {597, 656}, {599, 605},
                                                           {600, 607}, {613, 619}, {617, 618}};
    EXPECT_EQ(pairs, expected);
    // The lower-casing hides how the two names differ, so their exact spelling is checked here.
    EXPECT_EQ(qvr::find_release(597)->cardname, "NBA In the Zone 2000 [USA]");
    EXPECT_EQ(qvr::find_release(656)->cardname, "NBA In The Zone 2000 [PAL]");
}

TEST_F(DrawnCatalogue, EveryNumberHasItsCard)
{
    // With 53 cards and one for each of the 53 releases, no number without a release can have
    // drawn a card.
    EXPECT_EQ(cards_.size(), 53u);
    for (const qvr::gameinfo& g : qvr::releases)
        EXPECT_TRUE(cards_.contains(g.relnum)) << g.relnum;
}

TEST_F(DrawnCatalogue, CountsPerFormat)
{
    std::map<std::string, int> formats;
    // The fifth line of a card ends with its format, and the last five characters are the tag,
    // such as "[PAL]".
    for (const auto& [n, card] : cards_)
        formats[card.at(4).substr(card.at(4).size() - 5)]++;
    EXPECT_EQ(formats, (std::map<std::string, int>{{"[PAL]", 18}, {"[USA]", 21}, {"[JAP]", 14}}));
}

TEST_F(DrawnCatalogue, CountsPerSizeChipCrackAndTrainer)
{
    // Each group of lines adds up to the 53 cards, for example 49 + 3 + 1 for the chips. The
    // values with a count of 0 are listed so that a card wrongly given one of them is caught.
    const std::vector<std::pair<std::string_view, int>> counts = {
        {"Size     : 64 Mbit [8 MB]", 4},
        {"Size     : 96 Mbit [12 MB]", 12},
        {"Size     : 128 Mbit [16 MB]", 24},
        {"Size     : 224 Mbit [28 MB]", 1},
        {"Size     : 256 Mbit [32 MB]", 10},
        {"Size     : 512 Mbit [64 MB]", 2},
        {"CIC Chip : 6101", 0},
        {"CIC Chip : 6102", 49},
        {"CIC Chip : 6103", 3},
        {"CIC Chip : 6104", 0},
        {"CIC Chip : 6105", 1},
        {"Crack    : NO", 50},
        {"Crack    : YES", 3},
        {"Crack    : N/A", 0},
        {"Trainer  : NO", 47},
        {"Trainer  : YES", 6},
        {"Trainer  : N/A", 0},
    };
    for (const auto& [line, count] : counts)
        EXPECT_EQ(count_line(line), count) << line;

    const std::set<std::uint16_t> chip6103 = {616, 626, 655};
    EXPECT_EQ(with_line("CIC Chip : 6103"), chip6103);
    // The three releases with chip 6103 are also the three marked as cracked, so one set serves
    // both checks.
    EXPECT_EQ(with_line("Crack    : YES"), chip6103);
    EXPECT_EQ(with_line("CIC Chip : 6105"), (std::set<std::uint16_t>{658}));
    EXPECT_EQ(with_line("Trainer  : YES"), (std::set<std::uint16_t>{573, 574, 583, 595, 599, 613}));
}

TEST_F(DrawnCatalogue, ReleaseNumberLineOnlyWhereShown)
{
    std::set<std::uint16_t> shown;
    for (const auto& [n, card] : cards_) {
        const auto line =
            std::find_if(card.begin(), card.end(), [](const std::string& l) { return l.starts_with("Release #: "); });
        // The release number line is optional. A card without it has 15 lines; a card with it has
        // 16, and the lines from index 6 on move down by one.
        if (line == card.end()) {
            EXPECT_EQ(card.size(), 15u) << n;
            continue;
        }
        shown.insert(n);
        EXPECT_EQ(*line, "Release #: " + std::to_string(n));
        EXPECT_EQ(line - card.begin(), 6) << n;
        EXPECT_EQ(card.size(), 16u) << n;
    }
    EXPECT_EQ(shown, (std::set<std::uint16_t>{572, 574, 578, 586, 591, 622, 627, 628, 629, 661, 662, 663, 664}));
}

TEST_F(DrawnCatalogue, GameTypes)
{
    // The counts add up to 53. A type of "N/A" and an empty type are different lines, and the
    // second keeps the blank after its colon.
    const std::vector<std::pair<std::string_view, int>> counts = {
        {"Game Type: Racing", 9},
        {"Game Type: Basketball", 3},
        {"Game Type: MotoCross", 3},
        {"Game Type: Golf", 3},
        {"Game Type: Wrestling", 2},
        {"Game Type: Sports", 2},
        {"Game Type: Small Multiplayer games", 1},
        {"Game Type: Baseball", 1},
        {"Game Type: N/A", 20},
        {"Game Type: ", 9},
    };
    for (const auto& [line, count] : counts)
        EXPECT_EQ(count_line(line), count) << line;
    EXPECT_EQ(with_line("Game Type: "), (std::set<std::uint16_t>{613, 615, 616, 617, 618, 619, 620, 621, 631}));
}

TEST_F(DrawnCatalogue, EveryLineFitsAndEveryCardEndsWithOther)
{
    std::size_t longest = 0;
    std::uint16_t longest_at = 0;
    for (const auto& [n, card] : cards_) {
        // Only a longer line replaces the record, so on a tie the lowest release number would be
        // kept.
        for (const std::string& line : card)
            if (line.size() > longest) {
                longest = line.size();
                longest_at = n;
            }
        EXPECT_EQ(card.back(), "Other    : ") << n;
    }
    // The name of release 578 has 47 characters, the most the catalogue test allows; behind a
    // label of 11 it makes 58.
    EXPECT_EQ(longest, 58u);
    EXPECT_EQ(longest_at, 578);
}

TEST_F(DrawnCatalogue, GroupSpelling)
{
    // One MENACE entry writes its group in mixed case.
    int upper = 0;
    for (const auto& [n, card] : cards_) {
        // The archive name stands second from the end, before the "Other" line, so this index
        // holds for cards of either length.
        const std::string& zip = card.at(card.size() - 2);
        if (!zip.starts_with("Zipname  : Mnc-") && !zip.starts_with("Zipname  : mnc-"))
            continue;
        // The group follows the optional release number line, so its index depends on the card's
        // size: 7 with 16 lines, 6 with 15.
        const std::string& group = card.at(card.size() == 16 ? 7 : 6);
        if (n == 582) {
            EXPECT_EQ(group, "Group    : Menace");
        } else {
            EXPECT_EQ(group, "Group    : MENACE") << n;
            ++upper;
        }
    }
    // Together with release 582 this makes 20 cards whose archive has this prefix in either case.
    EXPECT_EQ(upper, 19);
    EXPECT_EQ(count_line("Group    : Menace"), 1);
    EXPECT_EQ(qvr::find_release(583)->cardname, "Toy Story 2 [PAL]");
    EXPECT_EQ(qvr::find_release(592)->cardname, "Top Gear Rally 2 [PAL]");
}

} // namespace
