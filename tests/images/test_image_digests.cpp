// The digests of images, bare and zipped, in both forms: the big-endian
// image's and the stored bytes', whatever the order, the layout of the
// archive and the way it is read.
#include <gtest/gtest.h>

#include "digest_checks.hpp"
#include "images/digest_pass.hpp"
#include "images/identify.hpp"
#include "images/parallel_digest.hpp"
#include "support/identify_helpers.hpp"

namespace qvr::test {
namespace {

using images::DigestRequest;
using images::FileOutcome;
using images::ImageFault;
using Mode = system::MemorySource::Mode;

// Images are built in memory, fed to the digest passes directly or identified as bare files and
// zip members, and the digests that come back are compared as text with digests computed over the
// whole bytes at once. The same bytes go through in different byte orders, piece lengths, archive
// layouts and reading modes, none of which may change the result. Where a shortcut is expected,
// the tests also bound the bytes read or inflated, since a right digest does not show how it was
// reached. The last tests cover images whose first bytes do not tell their order.
constexpr images::HashChoice all_hashes{.md5 = true, .sha1 = true, .sha256 = true};
// Verifying asks for MD5 and SHA-1, and SHA-256 is asked for separately, so this request must give
// the same hashes as all_hashes.
constexpr DigestRequest verify_all{.verify = true, .sha256 = true};

// Longer than the checked megabyte, so that the digest needs the rest.
Bytes long_image(Order order, std::uint32_t seed = 3)
{
    ImageRecipe recipe;
    recipe.order = order;
    recipe.seed = seed;
    recipe.size = 2 * checked_end + 8;
    return build_image(recipe);
}

// The comparison covers the hashes left out as well: a hash that was not asked for shows as "-",
// so one too many fails like one missing. The digests must also come from the data and not from
// the archive's directory. The ASSERT leaves only this helper, so the calling test goes on after
// it fails.
void expect_digests(const images::ImageReport& image, const Bytes& stored, Order order, images::HashChoice hashes)
{
    ASSERT_TRUE(image.digests);
    EXPECT_EQ(shown(image.digests->big_endian), shown(digest_of(big_endian_form(stored, order), hashes)));
    EXPECT_EQ(shown(image.digests->as_stored), shown(digest_of(stored, hashes)));
    EXPECT_FALSE(image.digests->from_directory);
}

// A piece may end inside a pair or a word, and the pass has to join it to the next piece before
// turning the bytes. Each length is therefore fed in several piece sizes and must give the digests
// of the whole.
TEST(DigestPass, PiecesOfAnyLengthGiveBothFormsDigests)
{
    ImageRecipe recipe;
    recipe.size = 0x5000;
    for (Order order : every_order) {
        recipe.order = order;
        // A length that ends inside a pair or word keeps that part as stored.
        for (std::size_t length : {std::size_t{0x5000}, std::size_t{0x5003}, std::size_t{2}}) {
            Bytes stored = build_image(recipe);
            // Length 0x5003 adds three bytes of 0xA5 after the last whole word; length 2 cuts the
            // image down to half a word.
            stored.resize(length, 0xA5);
            // Pieces of 1, 3 and 7 bytes split words at changing places. 16385 divides the 20483
            // bytes of the longest input into 16385 and 4098, and 0x10000 is longer than any
            // input, so everything comes in one call.
            for (std::size_t piece :
                 {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{16385}, std::size_t{0x10000}}) {
                SCOPED_TRACE(::testing::Message()
                             << static_cast<int>(order) << " length " << length << " piece " << piece);
                images::DigestPass pass(reader_order(order), all_hashes);
                for (std::size_t at = 0; at < stored.size(); at += piece)
                    pass.feed(std::span(stored).subspan(at, std::min(piece, stored.size() - at)));
                // Asked for before finish, so it must already count every byte fed, including
                // those of a last incomplete word.
                EXPECT_EQ(pass.stored_crc32(), crc32_of(stored));
                const images::ImageDigests digests = pass.finish();
                EXPECT_EQ(shown(digests.big_endian), shown(digest_of(big_endian_form(stored, order), all_hashes)));
                EXPECT_EQ(shown(digests.as_stored), shown(digest_of(stored, all_hashes)));
            }
        }
    }
}

// The same comparison for the pass that hashes on other threads, with an image long enough to fill
// its buffers again and again.
TEST(DigestPass, HashesOnOtherCoresGiveTheSameDigests)
{
    ImageRecipe recipe;
    recipe.size = 3 * checked_end + 6; // the ring goes round many times
    for (Order order : every_order) {
        recipe.order = order;
        const Bytes stored = build_image(recipe);
        // 7 and 1000003 both leave 3 when divided by 4, so the start of each piece moves through
        // the positions of a word. The last piece is cut to what is left of the image.
        for (std::size_t piece : {std::size_t{7}, std::size_t{65536}, std::size_t{1000003}}) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(order) << " piece " << piece);
            // The empty choice leaves only the size and the CRC-32, which must come out right with
            // no hash running.
            for (const images::HashChoice hashes :
                 {images::HashChoice{}, images::HashChoice{.md5 = true, .sha1 = true}, all_hashes}) {
                images::ParallelDigestPass pass(reader_order(order), hashes);
                for (std::size_t at = 0; at < stored.size(); at += piece)
                    pass.feed(std::span(stored).subspan(at, std::min(piece, stored.size() - at)));
                EXPECT_EQ(pass.size(), stored.size());
                const images::ImageDigests digests = pass.finish();
                EXPECT_EQ(shown(digests.big_endian), shown(digest_of(big_endian_form(stored, order), hashes)));
                EXPECT_EQ(shown(digests.as_stored), shown(digest_of(stored, hashes)));
            }
        }
    }
    // Given up half-way, as a reader that finds a fault does: the threads
    // are stopped and joined.
    images::ParallelDigestPass abandoned(images::ByteOrder::big_endian, all_hashes);
    // finish is not called, so the destructor at the end of the test has to stop the work. The
    // image is a temporary that lives only until feed returns.
    abandoned.feed(long_image(Order::big_endian));
}

// Hashing beside the reading must give the digests computed here over the whole bytes, and must
// still report a member that does not match its entry.
TEST(ImageDigests, HashesBesideTheReadingGiveWhatTheReadersThreadGives)
{
    const DigestRequest beside{.verify = true, .sha256 = true, .beside_reading = true};
    for (Order order : every_order) {
        const Bytes stored = long_image(order);
        const Bytes zip = build_zip({{.name = "m.bin", .data = stored}});
        for (Mode mode : {Mode::seekable, Mode::stream}) {
            // The bare image is also passed under the name a.zip, so it has to be recognised by
            // its content and not by its name.
            for (const Bytes* input : {&stored, &zip}) {
                SCOPED_TRACE(::testing::Message() << static_cast<int>(order) << " mode " << static_cast<int>(mode)
                                                  << (input == &zip ? " zipped" : " bare"));
                expect_digests(only_image(identify_bytes(*input, "a.zip", mode, 4096, beside)), stored, order,
                               all_hashes);
            }
        }
    }
    const Bytes big = long_image(Order::big_endian);
    // The declared CRC-32 is wrong, which shows only when the whole member has been read, with the
    // hashing already under way.
    const auto report = identify_bytes(build_zip({{.name = "m.z64", .data = big, .declared_crc = 1}}), "a.zip",
                                       Mode::seekable, SIZE_MAX, beside);
    ASSERT_EQ(report.images.size(), 1u);
    EXPECT_EQ(report.images[0].fault, ImageFault::crc_mismatch);
    // The entry declares 4 bytes fewer than the data holds, so the fault is the size.
    const auto too_long = identify_bytes(build_zip({{.name = "m.z64", .data = big, .declared_size = big.size() - 4}}),
                                         "a.zip", Mode::seekable, SIZE_MAX, beside);
    ASSERT_EQ(too_long.images.size(), 1u);
    EXPECT_EQ(too_long.images[0].error, "damaged archive: size mismatch");
}

TEST(ImageDigests, BareImageInEveryOrderGivesBothForms)
{
    for (Order order : every_order) {
        const Bytes stored = long_image(order);
        for (Mode mode : {Mode::seekable, Mode::stream}) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(order) << " mode " << static_cast<int>(mode));
            // No request and an empty request differ: without one there are no digests, while an
            // empty one gives the size and CRC-32 of both forms.
            EXPECT_FALSE(only_image(identify_bytes(stored, "a.bin", mode, 333)).digests);
            const auto crc_only = only_image(identify_bytes(stored, "a.bin", mode, 333, DigestRequest{}));
            expect_digests(crc_only, stored, order, {});
            EXPECT_EQ(crc_only.intact, true);
            const auto verified = only_image(identify_bytes(stored, "a.bin", mode, 333, DigestRequest{.verify = true}));
            expect_digests(verified, stored, order, {.md5 = true, .sha1 = true});
            const auto with_sha256 = only_image(identify_bytes(stored, "a.bin", mode, 333, verify_all));
            expect_digests(with_sha256, stored, order, all_hashes);
        }
    }
}

TEST(ImageDigests, EveryMemberLayoutGivesBothForms)
{
    for (Order order : every_order) {
        const Bytes stored = long_image(order);
        for (bool deflate : {false, true}) {
            for (bool data_descriptor : {false, true}) {
                for (Mode mode : {Mode::seekable, Mode::stream}) {
                    // A stored member has no end mark of its own, and with a descriptor its length
                    // comes after the data, so a reader that cannot seek to the directory has no
                    // way to tell where the data stops.
                    if (!deflate && data_descriptor && mode == Mode::stream)
                        continue; // cannot be streamed
                    SCOPED_TRACE(::testing::Message()
                                 << static_cast<int>(order) << " deflate " << deflate << " descriptor "
                                 << data_descriptor << " mode " << static_cast<int>(mode));
                    ZipMember member{.name = "m.bin", .data = stored, .deflate = deflate};
                    member.data_descriptor = data_descriptor;
                    // The text member comes first, so the image does not start at the front of the
                    // archive and a streaming reader has to pass over the other member to reach
                    // it.
                    const Bytes zip = build_zip({{.name = "readme.txt", .data = Bytes(100, 'r')}, member});
                    const auto image = only_image(identify_bytes(zip, "a.zip", mode, 1000, verify_all));
                    expect_digests(image, stored, order, all_hashes);
                    EXPECT_EQ(image.intact, true);
                    EXPECT_EQ(image.byte_order, reader_order(order));
                }
            }
        }
    }
}

TEST(ImageDigests, BigEndianMemberWithoutFactsReadsAFewKilobytesOfTheArchive)
{
    // Stored, the archive is megabytes long: any read of more than the end
    // record, the directory and the member's first bytes shows.
    for (bool deflate : {false, true}) {
        SCOPED_TRACE(deflate);
        const Bytes zip = build_zip({{.name = "m.z64", .data = long_image(Order::big_endian), .deflate = deflate}});
        // Without the image's facts and without hashes, only the byte order has to be learned from
        // the data; the size and CRC-32 stand in the directory.
        const auto report = identify_bytes(zip, "a.zip", Mode::seekable, SIZE_MAX, DigestRequest{.image_facts = false});
        ASSERT_TRUE(only_image(report).digests);
        // The bound is 16 KiB, or the size of the archive if that is smaller.
        EXPECT_LE(report.bytes_read, std::min<std::uint64_t>(zip.size(), 16 * 1024));
    }
}

TEST(ImageDigests, BigEndianMemberWithoutHashesTakesItsDirectorysDigest)
{
    const Bytes stored = long_image(Order::big_endian);
    const Bytes zip = build_zip({{.name = "m.z64", .data = stored}});
    // The reference: a request with hashes, for which the member is inflated whole and its digests
    // computed from the data.
    const auto inflated = only_image(identify_bytes(zip, "a.zip", Mode::seekable, SIZE_MAX, verify_all));
    ASSERT_TRUE(inflated.digests);

    const auto with_facts = identify_bytes(zip, "a.zip", Mode::seekable, SIZE_MAX, DigestRequest{});
    const auto image = only_image(with_facts);
    ASSERT_TRUE(image.digests);
    EXPECT_TRUE(image.digests->from_directory);
    // Only the size and CRC-32 are compared, because a zip directory holds no MD5 or SHA hash to
    // take over.
    EXPECT_EQ(image.digests->big_endian.size, inflated.digests->big_endian.size);
    EXPECT_EQ(image.digests->big_endian.crc32, inflated.digests->big_endian.crc32);
    // A big-endian image is stored in the form the digest is wanted in, so one directory entry
    // serves for both.
    EXPECT_EQ(shown(image.digests->as_stored), shown(image.digests->big_endian));
    EXPECT_EQ(image.intact, true);
    EXPECT_LE(with_facts.bytes_inflated, checked_end + 1); // a byte past the megabyte shows the member goes on

    for (Mode mode : {Mode::seekable, Mode::stream}) {
        const auto bare = identify_bytes(zip, "a.zip", mode, SIZE_MAX, DigestRequest{.image_facts = false});
        const auto order_only = only_image(bare);
        // Four bytes are enough to tell the order from the marker at the start of the image.
        EXPECT_EQ(bare.bytes_inflated, 4u);
        ASSERT_TRUE(order_only.digests);
        EXPECT_EQ(shown(order_only.digests->big_endian), shown(image.digests->big_endian));
        EXPECT_EQ(order_only.byte_order, images::ByteOrder::big_endian);
        EXPECT_EQ(order_only.size, stored.size());
        // The title and the checksum result need more of the image than those four bytes, so they
        // stay empty rather than false.
        EXPECT_FALSE(order_only.title);
        EXPECT_FALSE(order_only.intact);
    }
}

// The directory's CRC-32 covers the bytes as stored. For a swapped image that is not the
// big-endian form's, so the data itself has to be read to the end.
TEST(ImageDigests, OtherOrdersAreInflatedWholeEvenWithoutHashes)
{
    const Bytes stored = long_image(Order::byte_swapped);
    const auto report = identify_bytes(build_zip({{.name = "m.v64", .data = stored}}), "a.zip", Mode::seekable,
                                       SIZE_MAX, DigestRequest{.image_facts = false});
    expect_digests(only_image(report), stored, Order::byte_swapped, {});
    EXPECT_EQ(report.bytes_inflated, stored.size());
}

// A member that disagrees with its archive entry, the request that makes the reader notice, and
// the fault and message it must then report.
struct MemberFaultCase {
    const char* what;
    ZipMember member;
    DigestRequest request;
    ImageFault fault;
    const char* error;
};

TEST(ImageDigests, MemberReadWholeIsHeldAgainstItsEntry)
{
    const Bytes big = long_image(Order::big_endian);
    const Bytes swapped = long_image(Order::byte_swapped);
    Bytes flipped_past_the_megabyte = big;
    // One bit is changed beyond the part covered by the image's own checksum, so only the
    // archive's CRC-32, declared for the unchanged bytes, can show it.
    flipped_past_the_megabyte[checked_end + 77] ^= 0x01;
    // The second case asks for no hash and is still read whole, because its order is not
    // big-endian. The third asks for SHA-256 alone, which is enough to have a big-endian member
    // read to its end. A wrong length is reported as a damaged member, not as a CRC-32 mismatch.
    const std::vector<MemberFaultCase> cases{
        {"wrong CRC-32, verified",
         {.name = "m.z64", .data = big, .declared_crc = 0x12345678},
         {.verify = true},
         ImageFault::crc_mismatch,
         "damaged archive: CRC-32 mismatch"},
        {"wrong CRC-32 of another order, read whole for its digest",
         {.name = "m.v64", .data = swapped, .declared_crc = 0x12345678},
         {},
         ImageFault::crc_mismatch,
         "damaged archive: CRC-32 mismatch"},
        {"stored data changed past the checked megabyte",
         {.name = "m.z64", .data = flipped_past_the_megabyte, .deflate = false, .declared_crc = crc32_of(big)},
         {.sha256 = true},
         ImageFault::crc_mismatch,
         "damaged archive: CRC-32 mismatch"},
        {"data longer than declared",
         {.name = "m.z64", .data = big, .declared_size = big.size() - 4},
         {.verify = true},
         ImageFault::damaged_member,
         "damaged archive: size mismatch"},
        {"data shorter than declared",
         {.name = "m.z64", .data = big, .declared_size = big.size() + 4},
         {.verify = true},
         ImageFault::damaged_member,
         "damaged archive: size mismatch"},
    };
    for (const MemberFaultCase& c : cases) {
        for (Mode mode : {Mode::seekable, Mode::stream}) {
            SCOPED_TRACE(::testing::Message() << c.what << " mode " << static_cast<int>(mode));
            // A good image follows the faulty one, so the reader must find the next member and
            // digest it correctly after reporting the fault, in a stream too.
            const Bytes zip = build_zip({c.member, {.name = "good.z64", .data = big}});
            const auto report = identify_bytes(zip, "a.zip", mode, SIZE_MAX, c.request);
            ASSERT_EQ(report.outcome, FileOutcome::images) << report.error;
            ASSERT_EQ(report.images.size(), 2u);
            EXPECT_EQ(report.images[0].fault, c.fault);
            EXPECT_EQ(report.images[0].error, c.error);
            // A member with a fault gives no digests at all, so no value computed from damaged
            // data is reported.
            EXPECT_FALSE(report.images[0].digests);
            ASSERT_TRUE(report.images[1].digests);
            // When the request asks for no hash, both sides show "-" for all three and the
            // comparison comes down to size and CRC-32.
            EXPECT_EQ(shown(report.images[1].digests->big_endian), shown(digest_of(big, c.request.hashes())));
        }
    }
    // Without a hash asked for, a big-endian member is not read past its
    // checked megabyte, so the archive's CRC-32 stands unchecked.
    const Bytes zip = build_zip({{.name = "m.z64", .data = big, .declared_crc = 0x12345678}});
    // The wrong CRC-32 comes back as the digest, with no fault. from_directory is what tells the
    // caller that the value was copied from the archive and not computed.
    const auto unchecked = only_image(identify_bytes(zip, "a.zip", Mode::seekable, SIZE_MAX, DigestRequest{}));
    EXPECT_EQ(unchecked.fault, ImageFault::none);
    ASSERT_TRUE(unchecked.digests);
    EXPECT_EQ(unchecked.digests->big_endian.crc32, 0x12345678u);
    EXPECT_TRUE(unchecked.digests->from_directory);
}

TEST(ImageDigests, MemberClaimingMoreThanAnyImageIsNotInflatedWhole)
{
    const Bytes head = long_image(Order::byte_swapped);
    // 4096 bytes over 1 GiB, that is 1073745920.
    const std::uint64_t size = (std::uint64_t{1} << 30) + 4096;
    // The zeros fill the data up to exactly the declared size, so the entry is truthful and a size
    // mismatch cannot be what stops the reader.
    const Bytes compressed = deflate_with_zeros(head, size - head.size());
    ZipMember bomb{.name = "bomb.v64", .data = {}, .compressed = compressed, .declared_size = size};
    const auto report = identify_bytes(build_zip({bomb}), "bomb.zip", Mode::seekable, SIZE_MAX, DigestRequest{});
    ASSERT_EQ(report.images.size(), 1u);
    EXPECT_EQ(report.images[0].fault, ImageFault::damaged_member);
    EXPECT_EQ(report.images[0].error, "larger than any cartridge image");
    // The byte-swapped order would otherwise have the member inflated to its end for the digest,
    // so this bound shows that it is refused on its declared size first.
    EXPECT_LE(report.bytes_inflated, checked_end + 1);
}

// Homebrew and some dumps put anything in the first four bytes.
Bytes with_marker_overwritten(Bytes stored)
{
    // Changes its own copy, so the caller's image keeps its marker. The image must hold at least
    // four bytes.
    stored[0] = 0x12;
    stored[1] = 0x34;
    stored[2] = 0x56;
    stored[3] = 0x78;
    return stored;
}

TEST(BootCodeOrder, AnImageWhoseFirstBytesNameNoOrderIsReadInTheOrderOfItsBootCode)
{
    for (Order order : every_order) {
        // The marker is replaced after the image has been put in its order, so all three stored
        // forms begin with the same 12 34 56 78 and give no hint of the order.
        const Bytes stored = with_marker_overwritten(long_image(order));
        const Bytes zip = build_zip({{.name = "m.bin", .data = stored}});
        for (Mode mode : {Mode::seekable, Mode::stream}) {
            for (const Bytes* input : {&stored, &zip}) {
                SCOPED_TRACE(::testing::Message() << static_cast<int>(order) << " mode " << static_cast<int>(mode)
                                                  << (input == &zip ? " zipped" : " bare"));
                const auto image = only_image(identify_bytes(*input, "a.zip", mode, 333, verify_all));
                EXPECT_EQ(image.byte_order, reader_order(order));
                EXPECT_TRUE(image.order_by_boot_code);
                EXPECT_EQ(image.cic, images::BootChip::c6102);
                EXPECT_EQ(image.intact, true); // the checksum starts after the boot code
                // The digests cover the overwritten bytes as they stand; the marker is not put
                // back before hashing.
                expect_digests(image, stored, order, all_hashes);
            }
        }
    }
    // With a marker present the order comes from it, and the flag stays off.
    const auto marked = only_image(identify_bytes(long_image(Order::little_endian)));
    EXPECT_FALSE(marked.order_by_boot_code);
}

TEST(BootCodeOrder, WithoutAKnownBootCodeTheFileIsNoImage)
{
    ImageRecipe recipe;
    // Chip 0 gives boot code that matches no known chip, so with the marker gone as well nothing
    // tells the order.
    recipe.chip = 0;
    const Bytes stored = with_marker_overwritten(build_image(recipe));
    for (Mode mode : {Mode::seekable, Mode::stream}) {
        // The same bytes give different outcomes: a bare file is no image, while a readable
        // archive is reported as holding none.
        EXPECT_EQ(identify_bytes(stored, "a.bin", mode).outcome, FileOutcome::not_image);
        EXPECT_EQ(identify_bytes(build_zip({{.name = "m.bin", .data = stored}}), "a.zip", mode).outcome,
                  FileOutcome::no_image_in_archive);
    }
    // Its own order's marker still makes it an image of unknown chip.
    const auto unknown = only_image(identify_bytes(build_image(recipe)));
    EXPECT_FALSE(unknown.cic);
    EXPECT_FALSE(unknown.order_by_boot_code);
}

} // namespace
} // namespace qvr::test
