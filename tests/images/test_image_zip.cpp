// Zip archives of images: stored and deflated members, several images,
// members that are no image, the renamed-archive fact, and ZIP64.
#include <gtest/gtest.h>

#include "images/identify.hpp"
#include "support/identify_helpers.hpp"
#include "support/image_builder.hpp"

namespace qvr::test {
namespace {

using images::FileOutcome;
using images::ImageFault;
using Mode = system::MemorySource::Mode;

// Put in the header of a generated image, this pair leads to a release whose archive name the test
// can then compare.
constexpr Pair nba_jam_pair{0xB6D0CAA0, 0xE3F493C8}; // release 572, "Nil-nj2k.zip"

// Different seeds give different payloads, so two members of one archive cannot be mistaken for
// each other.
Bytes small_image(std::uint32_t seed, Order order = Order::big_endian)
{
    ImageRecipe recipe;
    recipe.seed = seed;
    recipe.order = order;
    return build_image(recipe);
}

// The image is first identified by itself, and seven of the eight combinations of method,
// descriptor and reading mode must then give the same facts.
TEST(ZipArchive, StoredAndDeflatedMembersGiveTheImagesReport)
{
    const Bytes image = small_image(7, Order::byte_swapped);
    const auto plain = only_image(identify_bytes(image));
    for (bool deflate : {false, true}) {
        for (bool data_descriptor : {false, true}) {
            for (Mode mode : {Mode::seekable, Mode::stream}) {
                // A data descriptor puts the sizes after the data. Deflated data marks its own
                // end, but stored data does not, so a stream cannot tell where such a member
                // stops.
                if (!deflate && data_descriptor && mode == Mode::stream)
                    continue; // cannot be streamed
                SCOPED_TRACE(::testing::Message() << deflate << data_descriptor << static_cast<int>(mode));
                ZipMember member{.name = "game.v64", .data = image, .deflate = deflate};
                member.data_descriptor = data_descriptor;
                // Reads of at most 1000 bytes split the member over many calls.
                const auto report = identify_bytes(build_zip({member}), "dir/archive.zip", mode, 1000);
                const auto found = only_image(report);
                EXPECT_EQ(found.file, "dir/archive.zip");
                EXPECT_EQ(found.member, "game.v64");
                EXPECT_EQ(found.size, image.size());
                EXPECT_EQ(found.byte_order, plain.byte_order);
                EXPECT_EQ(found.header_crc, plain.header_crc);
                EXPECT_EQ(found.computed_crc, plain.computed_crc);
                EXPECT_EQ(found.intact, true);
                // The count covers what the inflater puts out, so a stored member adds nothing to
                // it.
                EXPECT_EQ(report.bytes_inflated, deflate ? image.size() : 0);
            }
        }
    }
}

TEST(ZipArchive, EveryImageMemberIsReportedAndOtherMembersAreSkipped)
{
    ImageRecipe short_spec;
    // 0x1000 bytes are too few to check, yet the member starts like an image. It must be listed
    // with its fault and not skipped like the text file.
    short_spec.size = 0x1000;
    const std::vector<ZipMember> members{
        {.name = "readme.txt", .data = Bytes(300, 'r')},
        {.name = "first.z64", .data = small_image(1)},
        {.name = "folder/", .data = {}, .deflate = false},
        {.name = "second.n64", .data = small_image(2, Order::little_endian), .deflate = false},
        {.name = "short.z64", .data = build_image(short_spec)},
    };
    for (Mode mode : {Mode::seekable, Mode::stream}) {
        const auto report = identify_bytes(build_zip(members), "pack.zip", mode);
        ASSERT_EQ(report.outcome, FileOutcome::images);
        // Asserted because the lines below index three entries, which follow the order of the
        // members in the archive.
        ASSERT_EQ(report.images.size(), 3u);
        EXPECT_EQ(report.images[0].member, "first.z64");
        EXPECT_EQ(report.images[0].intact, true);
        EXPECT_EQ(report.images[1].member, "second.n64");
        EXPECT_EQ(report.images[1].intact, true);
        EXPECT_EQ(report.images[2].member, "short.z64");
        EXPECT_EQ(report.images[2].fault, ImageFault::too_short);
    }
}

// The archive itself is sound, so the outcome must differ from that of a file which is no archive
// at all.
TEST(ZipArchive, ArchiveWithoutAnImageIsAnOutcomeOfItsOwn)
{
    const std::vector<std::vector<ZipMember>> archives{
        {{.name = "a.txt", .data = Bytes(5000, 'a')}, {.name = "b.bin", .data = Bytes(10, 0), .deflate = false}},
        {},
    };
    for (const auto& members : archives) {
        for (Mode mode : {Mode::seekable, Mode::stream}) {
            const auto report = identify_bytes(build_zip(members), "x.zip", mode);
            EXPECT_EQ(report.outcome, FileOutcome::no_image_in_archive);
            EXPECT_EQ(report.error, "no image in archive");
        }
    }
}

// The archive's name is compared with the release's, without its folder and without regard to
// case. An added suffix makes it another name, and a lone dash stands for a stream, which has no
// name to compare.
TEST(ZipArchive, ReleaseFromAnArchiveOfAnotherNameIsRenamed)
{
    ImageRecipe recipe;
    recipe.header_crc = nba_jam_pair;
    const Bytes zip = build_zip({{.name = "nj2k.z64", .data = build_image(recipe)}});
    struct Case {
        const char* name;
        bool renamed;
    };
    for (const Case c : {Case{"roms/Nil-nj2k.zip", false}, Case{"NIL-NJ2K.ZIP", false}, Case{"nba.zip", true},
                         Case{"Nil-nj2k.zip.bak", true}, Case{"-", false}}) {
        SCOPED_TRACE(c.name);
        const auto image = only_image(identify_bytes(zip, c.name));
        ASSERT_NE(image.release, nullptr);
        EXPECT_EQ(image.release->relnum, 572);
        // The forced header pair does not fit the payload, so the image counts as modified; the
        // name is compared all the same.
        EXPECT_EQ(image.intact, false);
        EXPECT_EQ(image.renamed, c.renamed);
    }
}

// In ZIP64 the descriptor's sizes take eight bytes each instead of four. The second member lies
// behind it, so a streaming reader that skipped the wrong length would lose its place.
TEST(ZipArchive, Zip64ArchiveIsRead)
{
    const Bytes image = small_image(3);
    for (bool data_descriptor : {false, true}) {
        ZipMember member{.name = "big.z64", .data = image};
        member.data_descriptor = data_descriptor;
        const Bytes zip = build_zip({member, {.name = "note.txt", .data = Bytes(20, 'n')}}, {.zip64 = true});
        for (Mode mode : {Mode::seekable, Mode::stream}) {
            const auto report = identify_bytes(zip, "big.zip", mode);
            EXPECT_EQ(only_image(report).intact, true);
            EXPECT_EQ(only_image(report).size, image.size());
        }
    }
}

TEST(ZipArchive, StreamedZip64LocalHeaderKeepsBothSizesInTheirPlaces)
{
    // The local header's ZIP64 field holds the size, then the compressed
    // size, even where only the compressed size's own field is all ones.
    const Bytes first = small_image(6);
    Bytes zip =
        build_zip({{.name = "a.z64", .data = first}, {.name = "b.z64", .data = small_image(7)}}, {.zip64 = true});
    // The first local header starts at byte 0 and keeps the uncompressed size at offset 22.
    // Writing the true size there leaves the compressed size, at 18, as the one field still all
    // ones. A reader that then took the first ZIP64 value for it would use the wrong length and
    // miss the second member.
    put_le32(zip, 22, static_cast<std::uint32_t>(first.size()));
    const auto report = identify_bytes(zip, "two.zip", Mode::stream);
    ASSERT_EQ(report.outcome, FileOutcome::images) << report.error;
    ASSERT_EQ(report.images.size(), 2u);
    for (const auto& image : report.images) {
        EXPECT_EQ(image.fault, ImageFault::none) << image.error.value_or("");
        EXPECT_EQ(image.intact, true);
    }
}

TEST(ZipArchive, ArchiveWithACommentIsFound)
{
    // 0xFFFF is the longest comment the 16-bit length field allows. The end record is 22 bytes
    // without it, so the search has to reach 65557 bytes back from the end of the file.
    const Bytes zip = build_zip({{.name = "a.z64", .data = small_image(4)}}, {.comment = std::string(0xFFFF, 'c')});
    EXPECT_EQ(only_image(identify_bytes(zip, "a.zip")).intact, true);
}

TEST(ZipArchive, MemberClaimingGigabytesInflatesOnlyTheCheckedMegabyte)
{
    // An image's first megabyte, then zeros to nearly 4 GiB.
    const Bytes head = small_image(5);
    // This is one mebibyte short of 4 GiB, so it still fits the ordinary 32-bit size field and the
    // archive can be built with and without ZIP64.
    const std::uint64_t size = 0xFFF00000;
    const Bytes compressed = deflate_with_zeros(head, size - head.size());
    // Runs of zeros shrink about a thousandfold, so the whole archive stays small enough to hold
    // in memory.
    ASSERT_LT(compressed.size(), 8u * 1024 * 1024);
    ZipMember bomb{
        .name = "bomb.z64", .data = {}, .compressed = compressed, .declared_size = size, .declared_crc = 0x12345678};
    for (bool zip64 : {false, true}) {
        const auto report = identify_bytes(build_zip({bomb}, {.zip64 = zip64}), "bomb.zip");
        const auto image = only_image(report);
        // The full size comes from what the archive declares, since the inflating stops long
        // before that many bytes.
        EXPECT_EQ(image.size, size);
        EXPECT_EQ(image.intact, true); // the member CRC-32 is not checked without the whole member
        EXPECT_LE(report.bytes_inflated, checked_end + 1);
        // Reading may take in all the compressed data, plus 128 KiB for the archive's own records.
        EXPECT_LE(report.bytes_read, compressed.size() + 0x20000);
    }
}

TEST(ZipArchive, NonImageMemberIsNotInflatedPastItsFirstBytes)
{
    // The shift is done in 64 bits because 1 << 31 does not fit a 32-bit signed int. With no head
    // given, the member is 2 GiB of zeros and its first bytes already show that it is no image.
    const Bytes compressed = deflate_with_zeros({}, std::uint64_t{1} << 31);
    ZipMember zeros{.name = "zeros.bin", .data = {}, .compressed = compressed, .declared_size = std::uint64_t{1} << 31};
    const auto report = identify_bytes(build_zip({zeros}), "z.zip");
    EXPECT_EQ(report.outcome, FileOutcome::no_image_in_archive);
    EXPECT_LE(report.bytes_inflated, 4096u);
}

} // namespace
} // namespace qvr::test
