// An image matched against catalogues: either byte order against the
// big-endian entry, a stored byte-swapped file against its own entry,
// clones, bad dumps, nodumps, and the stronger hashes when verifying.
#include <gtest/gtest.h>

#include <vector>

#include "catalogues/image_match.hpp"
#include "support/crc_collision.hpp"
#include "support/dat_text.hpp"
#include "support/image_builder.hpp"

namespace qvr::test {
namespace {

using catalogues::MatchForm;
using catalogues::MatchKind;
using catalogues::RomMatch;

// Builds small images in a chosen byte order, lists some of them in a DAT made on the spot, and
// checks which roms match_image reports. An image is reduced to a digest of its big-endian bytes
// and, where the stored bytes differ, a second digest of those; each match tells which of the two
// agreed. This digest carries just size and CRC-32, so the test of stronger hashes fills in MD5
// and SHA-1 itself and calls match_image directly. Roms are identified by their position in the
// DAT, so the order in which entries are joined decides the expected numbers.
ContentDigest digest_of(const Bytes& bytes)
{
    ContentDigest digest;
    digest.size = bytes.size();
    digest.crc32 = crc32_of(bytes);
    return digest;
}

// The same content twice: in big-endian order, and as the file holds it. For an image stored
// big-endian the two are equal.
struct Image {
    Bytes big_endian;
    Bytes stored;
};

// Both byte strings come from one recipe, so they differ in order alone. The seed varies the
// content: tests pass another seed to get an image that must not match.
Image make_image(Order order, std::uint32_t seed = 1)
{
    ImageRecipe recipe;
    recipe.order = order;
    recipe.seed = seed;
    recipe.size = 0x2000;
    return {build_big_endian(recipe), build_image(recipe)};
}

// The stored digest is passed only when the stored bytes differ; a null pointer says that there is
// no second form to look up. With verify set, the digests made here still have no MD5 or SHA-1 to
// compare.
std::vector<RomMatch> match(const catalogues::Catalogue& dat, const Image& image, bool verify = false)
{
    const ContentDigest big = digest_of(image.big_endian);
    const ContentDigest stored = digest_of(image.stored);
    std::vector<RomMatch> found;
    catalogues::match_image(dat, big, image.stored == image.big_endian ? nullptr : &stored, verify, found);
    return found;
}

// Size and CRC-32 are computed from the bytes given, so passing big_endian or stored decides which
// form the DAT lists. Each call adds one game with one rom, so the first call's rom is number 0,
// the second's number 1. The extra text goes inside the rom element, for a status or further
// hashes.
std::string rom_line(std::string_view game, std::string_view rom, const Bytes& bytes, std::string_view extra = "")
{
    return "<game name=\"" + std::string(game) + "\"><rom name=\"" + std::string(rom) + "\" size=\"" +
           std::to_string(bytes.size()) + "\" crc=\"" + crc_hex(crc32_of(bytes)) + "\" " + std::string(extra) +
           "/></game>\n";
}

std::string datafile(const std::string& games) { return "<datafile>\n" + games + "</datafile>\n"; }

TEST(DatMatch, EveryByteOrderMatchesTheBigEndianEntry)
{
    const Image reference = make_image(Order::big_endian);
    const auto dat = read_dat_text(datafile(rom_line("Alpha", "Alpha.z64", reference.big_endian)));
    for (const Order order : {Order::big_endian, Order::byte_swapped, Order::little_endian}) {
        SCOPED_TRACE(static_cast<int>(order));
        const auto found = match(dat, make_image(order));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].rom, 0u);
        // The form names the digest that agreed, not the order of the file: a little-endian image
        // also reports big_endian here, because its converted bytes are what the DAT lists.
        EXPECT_EQ(found[0].form, MatchForm::big_endian);
        EXPECT_EQ(found[0].kind, MatchKind::matched);
        EXPECT_FALSE(found[0].bad_dump);
    }
    // Another seed gives other content, which shows that the matches above did not rest on size
    // alone.
    EXPECT_TRUE(match(dat, make_image(Order::big_endian, 2)).empty());
}

TEST(DatMatch, AListedByteSwappedFileMatchesAsStored)
{
    const Image swapped = make_image(Order::byte_swapped);
    const auto dat = read_dat_text(datafile(rom_line("Alpha", "Alpha.v64", swapped.stored)));
    const auto found = match(dat, swapped);
    // Both digests are looked up, but the DAT has no entry for the big-endian one, so a single
    // match is left.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].form, MatchForm::as_stored);
    // The same game stored big-endian or little-endian has other bytes.
    EXPECT_TRUE(match(dat, make_image(Order::big_endian)).empty());
    EXPECT_TRUE(match(dat, make_image(Order::little_endian)).empty());
}

TEST(DatMatch, BothFormsListedMatchOnceEach)
{
    const Image swapped = make_image(Order::byte_swapped);
    const auto dat = read_dat_text(datafile(rom_line("Alpha", "Alpha.z64", swapped.big_endian) +
                                            rom_line("Alpha v64", "Alpha.v64", swapped.stored)));
    const auto found = match(dat, swapped);
    // One match for each digest, with the big-endian one first. The DAT lists its entries in that
    // order too, so the rom numbers rise as well.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].rom, 0u);
    EXPECT_EQ(found[0].form, MatchForm::big_endian);
    EXPECT_EQ(found[1].rom, 1u);
    EXPECT_EQ(found[1].form, MatchForm::as_stored);
}

TEST(DatMatch, ClonesSharingTheFileAreAllFound)
{
    const Image image = make_image(Order::big_endian);
    const auto dat = read_dat_text(datafile(rom_line("Parent", "p.z64", image.big_endian) +
                                            rom_line("Other", "o.z64", make_image(Order::big_endian, 3).big_endian) +
                                            rom_line("Clone", "c.z64", image.big_endian)));
    // The unrelated game between the two clones takes number 1, so the expected numbers are 0 and
    // 2, in the order of the DAT.
    const auto found = match(dat, image);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].rom, 0u);
    EXPECT_EQ(found[1].rom, 2u);
}

TEST(DatMatch, BadDumpsMatchFlaggedAndNodumpsNever)
{
    const Image image = make_image(Order::big_endian);
    const auto bad = read_dat_text(datafile(rom_line("Alpha", "a.z64", image.big_endian, "status=\"baddump\"")));
    const auto found = match(bad, image);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].bad_dump);
    // Size and CRC-32 agree here just as in the bad dump, so the status alone keeps the rom out.
    const auto nodump = read_dat_text(datafile(rom_line("Alpha", "a.z64", image.big_endian, "status=\"nodump\"")));
    EXPECT_TRUE(match(nodump, image).empty());
}

// Two files of one size and CRC-32: only the stronger hash the catalogue
// gives tells them apart, and only when verifying.
TEST(DatMatch, VerifyingHoldsTheStrongerHashes)
{
    Image listed = make_image(Order::big_endian);
    Image collision = listed;
    // Changing a byte makes the content differ, then force_crc32 adjusts the bytes until the
    // CRC-32 is the listed one again. The assertions below check both halves: if the bytes came
    // back equal, the test would compare a file with itself.
    collision.big_endian[0x1000] ^= 0xFF;
    force_crc32(collision.big_endian, crc32_of(listed.big_endian));
    collision.stored = collision.big_endian;
    ASSERT_NE(collision.big_endian, listed.big_endian);
    ASSERT_EQ(crc32_of(collision.big_endian), crc32_of(listed.big_endian));

    // The hashes are invented, not computed, as match_image compares only what the digests hold.
    // Forty digits "a" are twenty bytes of 0xAA and thirty-two digits "b" are sixteen of 0xBB, the
    // values filled in below.
    const std::string listed_sha1(40, 'a');
    const std::string listed_md5(32, 'b');
    const auto dat = read_dat_text(datafile(
        rom_line("Alpha", "a.z64", listed.big_endian, "md5=\"" + listed_md5 + "\" sha1=\"" + listed_sha1 + "\"")));
    ContentDigest good = digest_of(listed.big_endian);
    good.md5.emplace();
    good.md5->fill(0xBB);
    good.sha1.emplace();
    good.sha1->fill(0xAA);
    ContentDigest other = digest_of(collision.big_endian);
    // MD5 is left in agreement and only SHA-1 differs, to show that one differing hash is enough
    // to change the kind.
    other.md5 = good.md5;
    other.sha1.emplace();
    other.sha1->fill(0x5A);

    std::vector<RomMatch> found;
    catalogues::match_image(dat, good, nullptr, true, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, MatchKind::matched);
    EXPECT_EQ(found[0].agreed, catalogues::hash_md5 | catalogues::hash_sha1);
    EXPECT_EQ(found[0].differed, 0);

    // match_image appends, so without this the earlier match would still be counted and the size
    // would be 2.
    found.clear();
    catalogues::match_image(dat, other, nullptr, true, found);
    ASSERT_EQ(found.size(), 1u);
    // The rom is still reported, with the hashes sorted into those that agreed and those that
    // differed, so a caller must look at the kind and not just at whether anything was found.
    EXPECT_EQ(found[0].kind, MatchKind::hash_differs);
    EXPECT_EQ(found[0].agreed, catalogues::hash_md5);
    EXPECT_EQ(found[0].differed, catalogues::hash_sha1);

    // Without verifying, size and CRC-32 are all that is held.
    found.clear();
    catalogues::match_image(dat, other, nullptr, false, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, MatchKind::matched);
    // Both sets are empty though the digest holds an MD5 and a SHA-1: without verifying they are
    // not compared, and the same digest now counts as matched.
    EXPECT_EQ(found[0].agreed | found[0].differed, 0);
}

TEST(DatMatch, MatchesAreAppendedToWhatIsThere)
{
    const Image image = make_image(Order::big_endian);
    const auto dat = read_dat_text(datafile(rom_line("Alpha", "a.z64", image.big_endian)));
    // An earlier image's match of the same rom is not this image's.
    std::vector<RomMatch> found(1);
    const ContentDigest digest = digest_of(image.big_endian);
    catalogues::match_image(dat, digest, nullptr, false, found);
    // The entry already there is neither cleared nor merged, and the new match follows it at index
    // 1. A caller that reuses one vector for several images must clear it or remember where each
    // image's matches start.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].rom, 0u);
}

} // namespace
} // namespace qvr::test
