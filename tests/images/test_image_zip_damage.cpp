// Damaged and unreadable archives: each fault named, the archive's other
// members still read where they can be.
#include <gtest/gtest.h>

#include <functional>

#include "images/identify.hpp"
#include "support/identify_helpers.hpp"
#include "support/image_builder.hpp"

namespace qvr::test {
namespace {

using images::FileOutcome;
using images::ImageFault;
using Mode = system::MemorySource::Mode;

// Builds small ZIP archives in memory, breaks one thing in each and checks what identify_bytes
// reports. A fault of the whole archive gives an outcome, an error text and no images. A fault of
// one member leaves the outcome at images and is put on that member's entry, with its neighbour
// still read. The last test feeds archives as a stream, where an image read before the fault stays
// in the report. The patches go to fixed ZIP offsets, so they hold only while build_zip writes
// headers without extra fields before the patched places.
Bytes small_image()
{
    ImageRecipe recipe;
    return build_image(recipe);
}

// The offset of the first central directory entry.
std::size_t directory_offset(const Bytes& zip)
{
    const std::size_t end = end_record_offset(zip);
    // The field is little-endian, 16 bytes into the end record. Its top byte is widened before the
    // shift, because a byte promoted to int and shifted by 24 could reach the sign bit; the lower
    // shifts fit in an int.
    return zip[end + 16] | zip[end + 17] << 8 | zip[end + 18] << 16 | std::size_t{zip[end + 19]} << 24;
}

// One row of the table. The bytes are built only when the row's turn comes, and the error is
// compared as a whole text.
struct WholeFault {
    const char* what;
    std::function<Bytes()> make;
    FileOutcome outcome;
    std::string error;
};

TEST(DamagedZip, FaultsOfTheWholeArchiveAreNamed)
{
    // Cases copy this archive or build their own, so no patch reaches the next case.
    const Bytes good = build_zip({{.name = "a.z64", .data = small_image()}, {.name = "b.txt", .data = Bytes(9, 'b')}});
    const std::vector<WholeFault> cases{
        {"directory offset past the end",
         [&] {
             Bytes zip = good;
             // An offset equal to the file's size is the first one with no byte behind it.
             put_le32(zip, end_record_offset(zip) + 16, static_cast<std::uint32_t>(zip.size()));
             return zip;
         },
         FileOutcome::damaged, "damaged archive: bad central directory"},
        {"directory larger than the file",
         [&] {
             Bytes zip = good;
             // The directory's size is the field at 12; its offset stays right, so only the length
             // is at fault.
             put_le32(zip, end_record_offset(zip) + 12, 0x7FFFFFFF);
             return zip;
         },
         FileOutcome::damaged, "damaged archive: bad central directory"},
        {"more entries than the directory holds",
         [&] {
             Bytes zip = good;
             // The count for this disk and the total are raised together, so they still agree with
             // each other and only the directory's two real entries contradict them.
             put_le16(zip, end_record_offset(zip) + 8, 900);
             put_le16(zip, end_record_offset(zip) + 10, 900);
             return zip;
         },
         FileOutcome::damaged, "damaged archive: bad central directory"},
        {"entry past the directory's start",
         [&] {
             Bytes zip = good;
             // Field 42 of a directory entry is the offset of its local header. Here it points at
             // the directory itself, where no member can begin.
             put_le32(zip, directory_offset(zip) + 42, static_cast<std::uint32_t>(directory_offset(zip)));
             return zip;
         },
         FileOutcome::damaged, "damaged archive: bad central directory"},
        {"cut short", [&] { return Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)); },
         FileOutcome::damaged, "damaged archive: truncated"},
        {"second part of a split archive",
         [&] {
             Bytes zip = good;
             // The field at 4 is the number of this disk, counted from 0, so 1 means a second
             // part.
             put_le16(zip, end_record_offset(zip) + 4, 1);
             return zip;
         },
         FileOutcome::unsupported, "multi-part archives are not supported"},
        {"ZIP64 sizes without the ZIP64 records",
         [&] {
             Bytes zip = good;
             // All ones in this field says that the real offset is in a ZIP64 record, and this
             // archive has none.
             put_le32(zip, end_record_offset(zip) + 16, 0xFFFFFFFF);
             return zip;
         },
         FileOutcome::damaged, "damaged archive: bad central directory"},
        {"two entries sharing one member's data",
         [&] {
             Bytes zip =
                 build_zip({{.name = "a.z64", .data = small_image()}, {.name = "b.z64", .data = small_image()}});
             // Steps over the first directory entry: 46 fixed bytes and the 5 of "a.z64". Another
             // name length there needs another number here.
             const std::size_t second = directory_offset(zip) + 46 + 5;
             // Offset 0 is the first member's local header, so both entries now claim the same
             // bytes.
             put_le32(zip, second + 42, 0);
             return zip;
         },
         FileOutcome::damaged, "damaged archive: overlapping members"},
    };
    for (const WholeFault& c : cases) {
        SCOPED_TRACE(c.what);
        const auto report = identify_bytes(c.make(), "a.zip");
        EXPECT_EQ(report.outcome, c.outcome);
        EXPECT_EQ(report.error, c.error);
        // No image is reported even where a member's own bytes were left untouched.
        EXPECT_TRUE(report.images.empty());
    }
}

// There is no outcome in this row, since a fault of one member must leave the same outcome in each
// case.
struct MemberCase {
    const char* what;
    std::function<Bytes()> make;
    ImageFault fault;
    std::string error;
};

TEST(DamagedZip, FaultsOfOneMemberAreNamedAndTheOtherMembersStillRead)
{
    const Bytes image = small_image();
    const ZipMember good{.name = "good.z64", .data = image};
    // The bad member goes first, so the good one is reached only if reading goes on after the
    // fault. The checks below rely on this order.
    const auto with_good = [&](ZipMember bad) { return build_zip({std::move(bad), good}); };
    const std::vector<MemberCase> cases{
        {"encrypted", [&] { return with_good({.name = "x.z64", .data = image, .deflate = false, .encrypted = true}); },
         ImageFault::encrypted_member, "encrypted member"},
        {"method 12", [&] { return with_good({.name = "x.z64", .data = image, .deflate = false, .method = 12}); },
         ImageFault::unsupported_member, "unsupported compression method 12"},
        {"flipped byte in a stored member",
         [&] {
             Bytes zip = with_good({.name = "x.z64", .data = image, .deflate = false});
             // The data starts after 30 header bytes and the 5 of "x.z64", so this flips one bit
             // at 0x2000 within the image. The member is stored, so the change reaches the image
             // as it is and only the CRC can tell.
             zip[30 + 5 + 0x2000] ^= 0x10;
             return zip;
         },
         ImageFault::crc_mismatch, "damaged archive: CRC-32 mismatch"},
        {"wrong CRC-32 of a deflated member",
         [&] { return with_good({.name = "x.z64", .data = image, .declared_crc = 0xDEADBEEF}); },
         ImageFault::crc_mismatch, "damaged archive: CRC-32 mismatch"},
        {"deflated member shorter than declared",
         [&] { return with_good({.name = "x.z64", .data = image, .declared_size = image.size() + 100}); },
         ImageFault::damaged_member, "damaged archive: size mismatch"},
        {"deflated member longer than declared",
         [&] { return with_good({.name = "x.z64", .data = image, .declared_size = image.size() - 100}); },
         ImageFault::damaged_member, "damaged archive: size mismatch"},
        {"invalid deflate data",
         [&] { return with_good({.name = "x.z64", .data = image, .compressed = Bytes(64, 0xFF)}); },
         ImageFault::damaged_member, "damaged archive: bad compressed data"},
        {"deflate data that stops early",
         [&] {
             Bytes cut = deflate_raw(image);
             // Half of a valid stream: what is there decodes, but the end of the data never comes.
             cut.resize(cut.size() / 2);
             return with_good({.name = "x.z64", .data = image, .compressed = cut});
         },
         ImageFault::damaged_member, "damaged archive: bad compressed data"},
        {"local header of another name",
         [&] {
             Bytes zip = with_good({.name = "x.z64", .data = image});
             // Byte 30 is the first of the name in the local header. The directory still says
             // "x.z64", so the two disagree.
             zip[30] = 'y';
             return zip;
         },
         ImageFault::damaged_member, "damaged archive: bad local header"},
        {"stored sizes that differ",
         [&] {
             // Stored data has the same size packed and unpacked, so two different sizes cannot
             // both be true.
             return with_good({.name = "x.z64", .data = image, .deflate = false, .declared_size = image.size() / 2});
         },
         ImageFault::damaged_member, "damaged archive: bad sizes"},
        {"control bytes in the name stay out of the message, which the outputs put after the name",
         [&] { return with_good({.name = "x\x1b]0;\x07\\.z64", .data = image, .deflate = false, .encrypted = true}); },
         ImageFault::encrypted_member, "encrypted member"},
    };
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto report = identify_bytes(c.make(), "a.zip");
        // These two stop the test at once, because the entries are indexed below.
        ASSERT_EQ(report.outcome, FileOutcome::images) << report.error;
        ASSERT_EQ(report.images.size(), 2u);
        const auto& bad = report.images[0];
        EXPECT_EQ(bad.fault, c.fault);
        // Comparing the whole text also proves that nothing of the member's name, control bytes
        // included, got into it.
        EXPECT_EQ(bad.error, c.error);
        // Empty is not the same as false: no verdict on the image is given, even when the fault is
        // a CRC mismatch.
        EXPECT_EQ(bad.intact, std::nullopt);
        EXPECT_EQ(bad.computed_crc, std::nullopt);
        EXPECT_EQ(report.images[1].member, "good.z64");
        EXPECT_EQ(report.images[1].intact, true);
    }
}

TEST(DamagedZip, StreamedArchiveFaults)
{
    const Bytes image = small_image();
    const Bytes good = build_zip({{.name = "a.z64", .data = image}});
    {
        // With a data descriptor the sizes follow the data, and stored data does not mark its own
        // end.
        const Bytes zip = build_zip({{.name = "s.z64", .data = image, .deflate = false, .data_descriptor = true}});
        const auto report = identify_bytes(zip, "-", Mode::stream);
        ASSERT_EQ(report.images.size(), 1u);
        EXPECT_EQ(report.images[0].fault, ImageFault::unsupported_member);
        EXPECT_EQ(report.images[0].error, "stored member of unknown size: a stream cannot be read past it");
    }
    {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
        const auto report = identify_bytes(cut, "-", Mode::stream);
        EXPECT_EQ(report.outcome, FileOutcome::damaged);
        EXPECT_EQ(report.error, "damaged archive: truncated");
    }
    {
        Bytes zip = build_zip({{.name = "a.z64", .data = image}, {.name = "b.z64", .data = image}});
        // Where the second local header starts: 30 fixed bytes, 5 of name, then the first member's
        // data, packed here again to learn its length.
        const std::size_t second = 30 + 5 + deflate_raw(image).size();
        // Turns the "PK" of the signature into "PX". The directory is still whole, but a stream
        // meets the header first.
        zip[second + 1] = 'X';
        const auto report = identify_bytes(zip, "-", Mode::stream);
        EXPECT_EQ(report.outcome, FileOutcome::damaged);
        EXPECT_EQ(report.error, "damaged archive: bad local header");
        ASSERT_EQ(report.images.size(), 1u); // the image before the fault is kept
        EXPECT_EQ(report.images[0].intact, true);
    }
    {
        // A stream that is only the end record: an empty archive.
        const auto report = identify_bytes(build_zip({}), "-", Mode::stream);
        EXPECT_EQ(report.outcome, FileOutcome::no_image_in_archive);
    }
}

} // namespace
} // namespace qvr::test
