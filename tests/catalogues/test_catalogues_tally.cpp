// A collection's tally against one catalogue, and the fixdat of what it
// lacks, read back as a catalogue.
#include <gtest/gtest.h>

#include <vector>

#include "catalogues/dat_tally.hpp"
#include "catalogues/fixdat.hpp"
#include "support/dat_text.hpp"

namespace qvr::test {
namespace {

using catalogues::DatTally;
using catalogues::Finding;
using catalogues::GameState;
using catalogues::MatchKind;

// The games cover the states a tally can give and the reasons for them. Alpha and Epsilon can be
// had, Beta can be had in part, and Gamma & Co can be found with a hash that disagrees. Device has
// nothing but a nodump rom and Empty has no rom, so neither can be counted. The order matters,
// because the tests refer to games and roms by index.
constexpr std::string_view system_dat = R"dat(<datafile>
<header><name>System</name></header>
<game name="Alpha"><description>Alpha (Europe)</description><rom name="a.z64" size="16" crc="000000a1"/></game>
<game name="Beta"><rom name="b1.bin" size="16" crc="000000b1"/><rom name="b2.bin" size="16" crc="000000b2" sha1="00112233445566778899aabbccddeeff00112233"/></game>
<game name="Gamma &amp; Co"><rom name="c.z64" size="16" crc="000000c1" status="baddump"/></game>
<game name="Device"><rom name="d.bin" size="16" status="nodump"/></game>
<game name="Epsilon"><rom name="e.z64" size="16" crc="000000e1"/><rom name="e.nodump" size="16" status="nodump"/></game>
<game name="Empty"></game>
</datafile>
)dat";

// The image is a plain number with no file behind it, and the rom is an index into the whole
// catalogue, not into its game.
Finding finding(std::uint32_t image, std::uint32_t rom, MatchKind kind = MatchKind::matched)
{
    Finding f;
    f.image = image;
    f.match.rom = rom;
    f.match.kind = kind;
    return f;
}

// roms: a.z64 0, b1 1, b2 2, c 3, d 4, e 5, e.nodump 6.
DatTally sample_tally(const catalogues::Catalogue& dat)
{
    // The findings are out of order and one is repeated: rom 0 is found in image 2 before image 0,
    // and image 1 is reported twice for rom 1. The tally has to sort and merge them itself.
    return DatTally(dat, {finding(2, 0), finding(1, 1), finding(0, 0), finding(3, 5),
                          finding(4, 3, MatchKind::hash_differs), finding(1, 1)});
}

TEST(DatTally, GamesHadIncompleteMissingAndUncounted)
{
    const auto dat = read_dat_text(system_dat);
    const DatTally tally = sample_tally(dat);
    EXPECT_EQ(tally.state(0), GameState::had);
    EXPECT_EQ(tally.state(1), GameState::incomplete);
    // Matched by size and CRC-32 alone, the stronger hash against it: not had.
    EXPECT_EQ(tally.state(2), GameState::missing);
    // Device's one rom is a nodump, so there is nothing to want and the game is neither had nor
    // missing.
    EXPECT_EQ(tally.state(3), GameState::uncounted);
    // A nodump rom is not wanted.
    EXPECT_EQ(tally.state(4), GameState::had);
    EXPECT_EQ(tally.state(5), GameState::uncounted);

    const catalogues::DatCounts& counts = tally.counts();
    // Six games less the two uncounted ones leave four, which is also the sum of those had (2),
    // incomplete (1) and missing (1).
    EXPECT_EQ(counts.games, 4u);
    EXPECT_EQ(counts.have, 2u);
    EXPECT_EQ(counts.incomplete, 1u);
    EXPECT_EQ(counts.missing, 1u);
    // Rom 0 is held by images 0 and 2. Rom 1's repeated finding names the same image, so it adds
    // nothing here.
    EXPECT_EQ(counts.duplicates, 1u);

    ASSERT_EQ(tally.found(0).size(), 2u);
    EXPECT_EQ(tally.found(0)[0].image, 0u);
    EXPECT_EQ(tally.found(0)[1].image, 2u);
    // One image reported twice for a rom is one finding.
    EXPECT_EQ(tally.found(1).size(), 1u);
    EXPECT_TRUE(tally.found(2).empty());
    ASSERT_EQ(tally.duplicated().size(), 1u);
    EXPECT_EQ(tally.duplicated()[0], 0u);
    // The finding for c.z64 does not make its game had, but it is kept here, so that image 4 is
    // not lost from the report.
    ASSERT_EQ(tally.disagreeing().size(), 1u);
    EXPECT_EQ(tally.disagreeing()[0].image, 4u);
    // Beta has roms 1 and 2, and rom 1 was found. For Epsilon below, the nodump rom 6 is not found
    // either but is not listed as missing.
    EXPECT_EQ(tally.missing_roms(dat, 1), std::vector<std::uint32_t>{2});
    EXPECT_EQ(tally.missing_roms(dat, 4), std::vector<std::uint32_t>{});
}

TEST(DatTally, NothingFoundLeavesEveryCountedGameMissing)
{
    const auto dat = read_dat_text(system_dat);
    const DatTally tally(dat, {});
    EXPECT_EQ(tally.counts().games, 4u);
    EXPECT_EQ(tally.counts().missing, 4u);
    EXPECT_EQ(tally.counts().have + tally.counts().incomplete + tally.counts().duplicates, 0u);
}

TEST(Fixdat, ListsMissingGamesWholeAndTheMissingRomsOfIncompleteOnes)
{
    const auto dat = read_dat_text(system_dat);
    const DatTally tally = sample_tally(dat);
    // This catalogue also has a game named Alpha, with a different rom, and nothing of it is
    // found. It must be listed although the first catalogue's Alpha is had.
    const auto other = read_dat_text(
        "clrmamepro ( name Other )\ngame ( name \"Alpha\" rom ( name x.bin size 4 crc "
        "00000001 ) )\n");
    const DatTally none(other, {});
    // A tally holds indexes, so each must stand beside the catalogue it was made from. The order
    // of the sources is the order of their games in the fixdat.
    const std::vector<catalogues::FixdatSource> sources = {{dat, tally, "system.dat"}, {other, none, "other.dat"}};
    const std::string text = catalogues::write_fixdat(sources, "2027-01-01");

    const auto fix = read_dat_text(text);
    EXPECT_EQ(fix.text(fix.header().name), "fixdat");
    EXPECT_EQ(fix.text(fix.header().date), "2027-01-01");
    EXPECT_EQ(fix.text(fix.header().description),
              "Games missing or incomplete in System (system.dat); Other (other.dat)");
    // Beta and Gamma & Co come from the first catalogue and Alpha from the second. The games that
    // are had or uncounted are left out.
    ASSERT_EQ(fix.games().size(), 3u);
    EXPECT_EQ(fix.text(fix.games()[0].name), "Beta");
    const auto beta = fix.roms_of(fix.games()[0]);
    ASSERT_EQ(beta.size(), 1u);
    EXPECT_EQ(fix.text(beta[0].name), "b2.bin");
    EXPECT_EQ(beta[0].crc, 0xb2u);
    // The SHA-1 is 20 bytes, from 40 digits, and must survive the writing and the reading back.
    EXPECT_EQ(beta[0].sha1.length, 20u);

    EXPECT_EQ(fix.text(fix.games()[1].name), "Gamma & Co");
    const auto gamma = fix.roms_of(fix.games()[1]);
    ASSERT_EQ(gamma.size(), 1u);
    EXPECT_EQ(gamma[0].status, catalogues::RomStatus::baddump);
    // Each game as its own catalogue names it, the same name twice included.
    EXPECT_EQ(fix.text(fix.games()[2].name), "Alpha");
    EXPECT_EQ(fix.roms_of(fix.games()[2]).size(), 1u);
}

TEST(Fixdat, NamesThatXmlCannotHoldAreWrittenSoTheyReadBack)
{
    // The name ends at the inner quote, so a<b>& is what the fixdat has to escape. In the rom's
    // name, byte 01 is a character XML 1.0 forbids and byte ff is never valid in UTF-8; each comes
    // back as one U+FFFD, the three bytes EF BF BD.
    const auto dat = read_dat_text("game ( name \"a<b>&\"c\"\" rom ( name \"r\x01\xff.bin\" size 1 crc 00000001 ) )");
    const DatTally tally(dat, {});
    const std::vector<catalogues::FixdatSource> sources = {{dat, tally, "x.dat"}};
    const auto fix = read_dat_text(catalogues::write_fixdat(sources, "2027-01-01"));
    ASSERT_EQ(fix.games().size(), 1u);
    EXPECT_EQ(fix.text(fix.games()[0].name), "a<b>&");
    EXPECT_EQ(fix.text(fix.roms()[0].name), "r\xEF\xBF\xBD\xEF\xBF\xBD.bin");
}

TEST(Fixdat, ANameThatGrowsWhenCleanedIsCutToReadBack)
{
    // Each ff byte grows to a three-byte replacement character, so the 4096 bytes would become
    // 12288, too long to be read back.
    const std::string name(4096, '\xff');
    const auto dat = read_dat_text("game ( name \"" + name + "\" rom ( name r size 1 crc 00000001 ) )");
    const DatTally tally(dat, {});
    const std::vector<catalogues::FixdatSource> sources = {{dat, tally, "x.dat"}};
    const auto fix = read_dat_text(catalogues::write_fixdat(sources, "2027-01-01"));
    ASSERT_EQ(fix.games().size(), 1u);
    // Whole replacement characters, as many as the bound holds.
    EXPECT_EQ(fix.text(fix.games()[0].name).size(), 4095u);
}

} // namespace
} // namespace qvr::test
