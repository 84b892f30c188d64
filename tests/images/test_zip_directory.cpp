// Finding the central directory from the end of an archive: a small read for
// the usual archive, a read back to the format's bound when a comment, bytes
// after the archive or a long directory put the end record further back.
#include <gtest/gtest.h>

#include <string>

#include "images/layout.hpp"
#include "images/zip_directory.hpp"
#include "support/image_builder.hpp"

namespace qvr::test {
namespace {

using images::read_zip_directory;

// A stored member larger than the furthest the end record may be sought,
// so that a search that reads the whole bound is seen in bytes_read.
ZipMember big_member(const std::string& name)
{
    return {.name = name, .data = Bytes(200 * 1024, 0x5A), .deflate = false};
}

struct Found {
    std::optional<images::ZipDirectory> directory;
    std::uint64_t bytes_read = 0;
};

Found read_directory(const Bytes& zip)
{
    system::MemorySource source(zip);
    std::vector<std::uint8_t> scratch(images::checked_end);
    Found found;
    found.directory = read_zip_directory(source, scratch);
    found.bytes_read = source.bytes_read();
    return found;
}

TEST(ZipDirectory, ArchiveWithoutACommentIsReadFromItsLastFewKilobytes)
{
    for (bool zip64 : {false, true}) {
        SCOPED_TRACE(zip64);
        const Bytes zip = build_zip({big_member("a.z64")}, {.zip64 = zip64});
        const Found found = read_directory(zip);
        ASSERT_TRUE(found.directory);
        ASSERT_EQ(found.directory->entries.size(), 1u);
        EXPECT_EQ(found.directory->entries[0].name, "a.z64");
        EXPECT_LE(found.bytes_read, 8u * 1024);
    }
}

TEST(ZipDirectory, CommentPuttingTheEndRecordFurtherBackIsFound)
{
    // Lengths about the first read's edge, and the longest a comment can be.
    for (std::size_t length : {4000u, 4073u, 4074u, 4075u, 4096u, 10000u, 0xFFFFu}) {
        for (bool zip64 : {false, true}) {
            SCOPED_TRACE(::testing::Message() << length << " " << zip64);
            const Bytes zip = build_zip({big_member("a.z64"), big_member("b.z64")},
                                        {.zip64 = zip64, .comment = std::string(length, 'c')});
            const Found found = read_directory(zip);
            ASSERT_TRUE(found.directory);
            ASSERT_EQ(found.directory->entries.size(), 2u);
            EXPECT_EQ(found.directory->entries[1].name, "b.z64");
        }
    }
}

TEST(ZipDirectory, SignatureInTheCommentThatCannotBeARecordIsPassedOver)
{
    // "PK\5\6" near the end whose comment length runs past the file: the
    // real record, further back than the first read, is the one taken.
    std::string comment(9000, 'c');
    const std::string fake = std::string("PK\5\6", 4) + std::string(16, '\0') + "\xFF\xFF";
    comment.replace(comment.size() - 100, fake.size(), fake);
    const Found found = read_directory(build_zip({big_member("a.z64")}, {.comment = comment}));
    ASSERT_TRUE(found.directory);
    ASSERT_EQ(found.directory->entries.size(), 1u);
    EXPECT_EQ(found.directory->entries[0].name, "a.z64");
}

TEST(ZipDirectory, EndRecordIsSoughtNoFurtherThanTheLongestComment)
{
    struct Case {
        std::size_t trailing; // bytes after the end record
        bool found;
    };
    for (const Case& c : {Case{100, true}, Case{5000, true}, Case{0xFFFF, true}, Case{0x10000, false}}) {
        SCOPED_TRACE(c.trailing);
        Bytes zip = build_zip({big_member("a.z64")});
        zip.insert(zip.end(), c.trailing, 0);
        const Found found = read_directory(zip);
        EXPECT_EQ(found.directory.has_value(), c.found);
    }
}

TEST(ZipDirectory, DirectoryLongerThanTheFirstReadIsReadWhole)
{
    std::vector<ZipMember> members;
    members.reserve(150);
    for (int i = 0; i < 150; ++i)
        members.push_back({.name = "member-with-a-long-name-" + std::to_string(i) + ".bin", .data = {1, 2, 3}});
    const Found found = read_directory(build_zip(members));
    ASSERT_TRUE(found.directory);
    ASSERT_EQ(found.directory->entries.size(), members.size());
    EXPECT_EQ(found.directory->entries.back().name, members.back().name);
}

} // namespace
} // namespace qvr::test
