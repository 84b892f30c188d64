// Plain images: byte orders, header fields, boot chips, the checksum and
// its verdict, the catalogue match, and images too short or misfitting.
#include <gtest/gtest.h>

#include "images/identify.hpp"
#include "images/verdict.hpp"
#include "records/catalogue.hpp"
#include "support/identify_helpers.hpp"
#include "support/image_builder.hpp"

namespace qvr::test {
namespace {

using images::BootChip;
using images::ByteOrder;
using images::FileOutcome;
using images::ImageFault;
using images::judge;
using images::Judgement;
using images::Verdict;

// A built image that carries this pair in its header is found in the catalogue, while its
// generated payload sums to something else. That gives the tests a known release in a modified
// state.
constexpr Pair nba_jam_pair{0xB6D0CAA0, 0xE3F493C8}; // release 572, 128 Mbit

// One recipe is laid out in three orders and each report is held against one reference. A reader
// that handled a field or the checksum differently in some order would disagree with that
// reference.
TEST(PlainImage, EveryByteOrderGivesTheSameReport)
{
    ImageRecipe recipe;
    recipe.title = "SAME IN ALL ORDERS";
    recipe.game_code = "NSAE";
    recipe.version = 1;
    // Built before the loop touches recipe.order, so the reference has the recipe's default order,
    // which is big-endian.
    const auto reference = only_image(identify_bytes(build_image(recipe)));
    // The loop compares optional values with the reference, and two empty ones compare equal.
    // Stopping here unless the reference is intact keeps those comparisons meaningful.
    ASSERT_EQ(reference.intact, true);
    const std::array<std::pair<Order, ByteOrder>, 3> orders{{
        {Order::big_endian, ByteOrder::big_endian},
        {Order::byte_swapped, ByteOrder::byte_swapped},
        {Order::little_endian, ByteOrder::little_endian},
    }};
    for (const auto& [order, found] : orders) {
        SCOPED_TRACE(static_cast<int>(order));
        recipe.order = order;
        const auto image = only_image(identify_bytes(build_image(recipe)));
        EXPECT_EQ(image.byte_order, found);
        EXPECT_EQ(image.size, recipe.size);
        EXPECT_EQ(image.title, "SAME IN ALL ORDERS");
        EXPECT_EQ(image.game_code, "NSAE");
        EXPECT_EQ(image.version, 1);
        EXPECT_EQ(image.header_crc, reference.header_crc);
        EXPECT_EQ(image.cic, BootChip::c6102);
        EXPECT_EQ(image.computed_crc, reference.computed_crc);
        EXPECT_EQ(image.intact, true);
        EXPECT_EQ(image.fault, ImageFault::none);
    }
}

// Five chips times three orders give fifteen reports. The expected value comes from the test
// support's expected_checksum, so the checksum is not merely compared with itself.
TEST(PlainImage, EachBootChipIsFoundAndItsChecksumMatchesTheIndependentOne)
{
    const std::array<std::pair<std::uint16_t, BootChip>, 5> chips{{
        {6101, BootChip::c6101},
        {6102, BootChip::c6102},
        {6103, BootChip::c6103},
        {6105, BootChip::c6105},
        {6106, BootChip::c6106},
    }};
    // Every order too: the checksum turns each word as it loads it.
    for (const auto& [chip, found] : chips) {
        for (Order order : {Order::big_endian, Order::byte_swapped, Order::little_endian}) {
            SCOPED_TRACE(::testing::Message() << chip << " order " << static_cast<int>(order));
            ImageRecipe recipe;
            recipe.chip = chip;
            recipe.seed = chip; // a different payload each
            // The expected checksum is worked out on the big-endian layout, so this copy is built
            // before recipe.order changes. The image that is identified comes from the same recipe
            // and differs in layout alone.
            const Bytes image = build_big_endian(recipe);
            recipe.order = order;
            const auto report = only_image(identify_bytes(build_image(recipe)));
            EXPECT_EQ(report.cic, found);
            EXPECT_EQ(report.computed_crc, expected_checksum(image, chip));
            // The builder's stored pair and the computed one must agree as well, since intact
            // rests on that comparison.
            EXPECT_EQ(report.header_crc, report.computed_crc);
            EXPECT_EQ(report.intact, true);
            EXPECT_EQ(report.release, nullptr);
        }
    }
}

TEST(PlainImage, ChangedPayloadIsModified)
{
    ImageRecipe recipe;
    Bytes image = build_big_endian(recipe);
    // Flips one bit half a mebibyte in, inside the checked range. The header was written when the
    // image was built, so it still holds the pair of the unchanged payload.
    image[0x80000] ^= 0x01;
    const auto report = only_image(identify_bytes(image));
    EXPECT_EQ(report.intact, false);
    EXPECT_NE(report.computed_crc, report.header_crc);
    // The new checksum must be the right one for the changed bytes, not just a different one. 6102
    // is the chip a default recipe gets.
    EXPECT_EQ(report.computed_crc, expected_checksum(image, 6102));
}

TEST(PlainImage, BytesPastTheCheckedMegabyteDoNotChangeTheVerdict)
{
    ImageRecipe recipe;
    // The extra 0x1000 bytes make room for a byte to change beyond the checked range; at exactly
    // checked_end the write below would run off the image.
    recipe.size = checked_end + 0x1000;
    Bytes image = build_big_endian(recipe);
    image[checked_end + 8] ^= 0xFF;
    EXPECT_EQ(only_image(identify_bytes(image)).intact, true);
}

// Without a known chip there is no checksum to compute, so intact stays empty instead of false:
// the image is neither confirmed nor modified. This is not a fault of the image, and the header
// pair is still reported.
TEST(PlainImage, UnknownBootCodeCannotBeChecked)
{
    ImageRecipe recipe;
    recipe.chip = 0;
    const auto report = only_image(identify_bytes(build_image(recipe)));
    EXPECT_EQ(report.fault, ImageFault::none);
    EXPECT_EQ(report.cic, std::nullopt);
    EXPECT_EQ(report.computed_crc, std::nullopt);
    EXPECT_EQ(report.intact, std::nullopt);
    EXPECT_TRUE(report.header_crc.has_value());
}

// The lookup goes by the header pair alone: an image of the wrong length still finds its release,
// and the length is reported apart in size_differs.
TEST(PlainImage, CataloguePairFindsTheReleaseButTheImageIsModified)
{
    struct Case {
        std::size_t size;
        bool size_differs;
    };
    // 128 Mbit is 128 * 1024 * 1024 / 8 = 16777216 bytes, the release's own size, so the second
    // case does not differ. The first is far shorter but still long enough to be checked.
    for (const Case c : {Case{checked_end, true}, Case{128u * 1024 * 1024 / 8, false}}) {
        SCOPED_TRACE(c.size);
        ImageRecipe recipe;
        recipe.size = c.size;
        recipe.header_crc = nba_jam_pair;
        const auto report = only_image(identify_bytes(build_image(recipe), "Nil-nj2k.zip.z64"));
        // Asserted, not expected, because the next line follows the pointer.
        ASSERT_NE(report.release, nullptr);
        EXPECT_EQ(report.release->relnum, 572);
        EXPECT_EQ(report.intact, false);
        EXPECT_EQ(report.size_differs, c.size_differs);
        EXPECT_FALSE(report.renamed); // only archives have a zip name to compare
    }
}

// A good checksum says nothing about the catalogue: intact is true with a null release. With no
// release there is no size to compare, so size_differs stays false.
TEST(PlainImage, IntactImageOutsideTheCatalogueHasNoRelease)
{
    const auto report = only_image(identify_bytes(build_image({})));
    EXPECT_EQ(report.intact, true);
    EXPECT_EQ(report.release, nullptr);
    EXPECT_FALSE(report.size_differs);
}

TEST(PlainImage, HeaderFieldsAreReadAsStoredWithTheTitleTrimmed)
{
    ImageRecipe recipe;
    // The lengths are given because a string made from a plain literal stops at its first zero
    // byte. The title is ten characters followed by zero, space, zero; the mixed tail is trimmed,
    // while the inner space and the escape character stay.
    recipe.title = std::string("ZELDA \x1b[2J", 10) + std::string("\0 \0", 3);
    // 0xFF is not a text character, and the report must hand it back unchanged as the fourth byte
    // of the code.
    recipe.game_code = std::string("NZL\xff", 4);
    recipe.version = 0x7F;
    const auto report = only_image(identify_bytes(build_image(recipe)));
    EXPECT_EQ(report.title, "ZELDA \x1b[2J");
    EXPECT_EQ(report.game_code, std::string("NZL\xff", 4));
    EXPECT_EQ(report.version, 0x7F);
}

// Each part of the report appears as soon as the image is long enough to hold it, while the
// checksum and the verdict need the whole checked range.
TEST(PlainImage, ShortImagesShowWhatTheirLengthHolds)
{
    struct Case {
        std::size_t size;
        bool header;
        bool chip;
    };
    // At 0x800 bytes the header is there but the boot code is cut off, so no chip is named; at
    // 0x3C even the header is incomplete. All four lengths are multiples of four, so the
    // little-endian runs fail for shortness and not for a misfitting length.
    for (const Case c : {Case{checked_end - 4, true, true}, Case{0x800, true, false}, Case{0x3C, false, false},
                         Case{4, false, false}}) {
        SCOPED_TRACE(c.size);
        for (Order order : {Order::big_endian, Order::little_endian}) {
            ImageRecipe recipe;
            recipe.order = order;
            recipe.size = c.size;
            const auto report = only_image(identify_bytes(build_image(recipe)));
            EXPECT_EQ(report.fault, ImageFault::too_short);
            EXPECT_EQ(report.error, std::nullopt) << "an image that cannot be checked, not one that cannot be read";
            const Judgement judgement = judge(report);
            EXPECT_EQ(judgement.verdict, Verdict::cannot_be_checked);
            // 1052672 is 0x101000, that is 0x1000 bytes and then one mebibyte.
            EXPECT_EQ(judgement.reason, "shorter than 1052672 bytes");
            EXPECT_EQ(report.size, c.size);
            EXPECT_EQ(report.header_crc.has_value(), c.header);
            EXPECT_EQ(report.title.has_value(), c.header);
            EXPECT_EQ(report.cic.has_value(), c.chip);
            EXPECT_EQ(report.computed_crc, std::nullopt);
            EXPECT_EQ(report.intact, std::nullopt);
        }
    }
}

// Byte-swapped data comes in pairs and little-endian data in words of four, so a length that
// leaves a remainder cannot be put back in order at its end.
TEST(PlainImage, LengthThatDoesNotFitTheOrderCannotBeChecked)
{
    struct Case {
        Order order;
        std::size_t size;
        const char* error;
    };
    // The second length is even and would suit byte-swapped order, but it leaves two bytes over
    // from a word. The last, 0x803, is also too short to check, and the misfit is the fault that
    // gets reported.
    for (const Case c : {Case{Order::byte_swapped, checked_end + 1, "length does not fit byte-swapped order"},
                         Case{Order::little_endian, checked_end + 2, "length does not fit little-endian order"},
                         Case{Order::little_endian, 0x803, "length does not fit little-endian order"}}) {
        SCOPED_TRACE(c.error);
        ImageRecipe recipe;
        recipe.order = c.order;
        recipe.size = c.size;
        const auto report = only_image(identify_bytes(build_image(recipe)));
        EXPECT_EQ(report.fault, ImageFault::bad_length);
        EXPECT_EQ(report.error, std::nullopt);
        EXPECT_EQ(report.intact, std::nullopt);
        // The header lies before the broken tail, so the title is still read.
        EXPECT_TRUE(report.title.has_value());
        const Judgement judgement = judge(report);
        EXPECT_EQ(judgement.verdict, Verdict::cannot_be_checked);
        EXPECT_EQ(judgement.reason, c.error);
    }
    // An odd length is fine in big-endian order.
    ImageRecipe odd;
    odd.size = checked_end + 1;
    EXPECT_EQ(only_image(identify_bytes(build_image(odd))).intact, true);
}

TEST(PlainImage, ByteOrderComesFromTheBytesNotTheName)
{
    ImageRecipe recipe;
    recipe.order = Order::little_endian;
    // The name ends in the usual suffix of byte-swapped images while the bytes are little-endian,
    // so trusting the name would give the wrong order.
    const auto report = only_image(identify_bytes(build_image(recipe), "game.v64"));
    EXPECT_EQ(report.byte_order, ByteOrder::little_endian);
    EXPECT_EQ(report.intact, true);
}

TEST(PlainImage, SeekableReadStopsAtTheCheckedMegabyte)
{
    ImageRecipe recipe;
    recipe.size = 8 * 1024 * 1024;
    const auto report = identify_bytes(build_image(recipe));
    // The full 8 MiB must be reported though little more than one is read, so the size comes from
    // the source and not from counting.
    EXPECT_EQ(only_image(report).size, recipe.size);
    EXPECT_LE(report.bytes_read, checked_end + 4);
}

TEST(PlainImage, NonImagesAreToldApart)
{
    struct Case {
        Bytes bytes;
        FileOutcome outcome;
        const char* error;
    };
    // The three-byte case is the big-endian marker cut one byte short. The last case holds the
    // same four bytes with their halves exchanged, which is none of the three known orders.
    const std::vector<Case> cases{
        {{}, FileOutcome::empty, "empty file"},
        {{0x80, 0x37, 0x12}, FileOutcome::not_image, "not a cartridge image or zip archive"},
        {Bytes(5000, 'x'), FileOutcome::not_image, "not a cartridge image or zip archive"},
        {{0x12, 0x40, 0x80, 0x37, 0, 0, 0, 0}, FileOutcome::not_image, "not a cartridge image or zip archive"},
    };
    for (const Case& c : cases) {
        // A stream does not tell its length beforehand, so emptiness and shortness show up only
        // while reading; both ways must end in the same outcome and words.
        for (auto mode : {system::MemorySource::Mode::seekable, system::MemorySource::Mode::stream}) {
            const auto report = identify_bytes(c.bytes, "x", mode);
            EXPECT_EQ(report.outcome, c.outcome);
            EXPECT_EQ(report.error, c.error);
            EXPECT_TRUE(report.images.empty());
        }
    }
}

} // namespace
} // namespace qvr::test
