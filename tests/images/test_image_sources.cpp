// Where the bytes come from: named files and their errors, devices, and
// streams read only as far as needed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "images/identify.hpp"
#include "support/identify_helpers.hpp"
#include "support/image_builder.hpp"
#include "support/platform.hpp"
#include "support/temp_tree.hpp"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;
using images::FileOutcome;

// googletest makes a new fixture for each test, so files and buffer contents do not carry over
// from one test to another.
class ImageFiles : public ::testing::Test {
protected:
    // Returns the path in the form identify_file takes, so a test can create and open a file in
    // one step.
    std::string write(const std::string& name, const Bytes& bytes)
    {
        // The string is built from a range, so zero bytes in the image are kept and do not end it.
        tree_.file(name, std::string(bytes.begin(), bytes.end()));
        return tree_.path(name);
    }
    TempTree tree_;
    // One buffer serves all the calls a test makes. In a loop over several files, anything left
    // from the previous file would show in the next report.
    images::WorkBuffer work_;
};

TEST_F(ImageFiles, ReadsAnImageFileOnlyAsFarAsTheCheckNeeds)
{
    ImageRecipe recipe;
    recipe.size = 4 * 1024 * 1024;
    const std::string path = write("game.n64", build_image(recipe));
    const auto report = images::identify_file(path, work_);
    EXPECT_EQ(report.file, path);
    EXPECT_EQ(only_image(report).intact, true);
    EXPECT_EQ(only_image(report).size, recipe.size);
    // The file is 4 MiB, so reading it whole would break this bound by far.
    EXPECT_LE(report.bytes_read, checked_end + 4);
}

TEST_F(ImageFiles, FilesThatCannotBeReadSayWhy)
{
    const std::string empty = write("empty.z64", {});
    const std::string text = write("notes.txt", Bytes(100, 'a'));
    struct Case {
        std::string path;
        FileOutcome outcome;
        const char* error;
    };
    // The third path uses a regular file as if it were a folder. POSIX has a separate error for
    // that, but the report must use the same words as for a missing file. The null device opens
    // without trouble and ends at once, so it counts as empty and not as unreadable.
    const std::vector<Case> cases{
        {tree_.path("missing.z64"), FileOutcome::unreadable, "no such file or directory"},
        {tree_.path("missing/x.z64"), FileOutcome::unreadable, "no such file or directory"},
        {text + "/x.z64", FileOutcome::unreadable, "no such file or directory"},
        {tree_.root(), FileOutcome::unreadable, "is a directory"},
        {empty, FileOutcome::empty, "empty file"},
        {text, FileOutcome::not_image, "not a cartridge image or zip archive"},
        {null_device(), FileOutcome::empty, "empty file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto report = images::identify_file(c.path, work_);
        EXPECT_EQ(report.outcome, c.outcome);
        EXPECT_EQ(report.error, c.error);
        EXPECT_EQ(report.file, c.path);
    }
}

TEST_F(ImageFiles, NamesBeyondAsciiOpen)
{
    // A folder and a file named in three-byte and four-byte characters: on
    // Windows, names the system keeps in UTF-16, surrogate pairs included.
    tree_.folder("\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0");
    // A hex escape takes in all the hex digits that follow it, so a letter from a to f directly
    // after one would be swallowed. Here the next characters are a slash, a space, a t and a dot,
    // which end it.
    const std::string path =
        write("\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0/\xf0\x9f\x8e\xae \xc3\xa9t\xc3\xa9.z64", build_image({}));
    const auto report = images::identify_file(path, work_);
    EXPECT_EQ(report.outcome, FileOutcome::images) << report.error;
    EXPECT_EQ(report.file, path);
    EXPECT_EQ(only_image(report).intact, true);
}

TEST_F(ImageFiles, UnreadableFileIsPermissionDenied)
{
    // Permission bits do not hold back a POSIX superuser, so the file may open there and the test
    // would have nothing to show.
    QVR_SKIP_WITHOUT(unreadable_files);
    const std::string path = write("locked", build_image({}));
    // The permissions go last, since the file has to be written first.
    fs::permissions(file_path(path), fs::perms::none);
    const auto report = images::identify_file(path, work_);
    EXPECT_EQ(report.outcome, FileOutcome::unreadable);
    EXPECT_EQ(report.error, "permission denied");
}

// Zeros match no marker, so the first chunk settles the outcome. Code that read on to the end of
// the device would hang here, not fail.
TEST_F(ImageFiles, EndlessDeviceThatIsNoImageIsLeftAfterItsFirstBytes)
{
    QVR_SKIP_WITHOUT(endless_device);
    const auto report = images::identify_file("/dev/zero", work_);
    EXPECT_EQ(report.outcome, FileOutcome::not_image);
    EXPECT_LE(report.bytes_read, images::input_chunk_size);
}

// A stream that never ends: an image's first bytes, then zeros for ever.
class EndlessImage : public system::Source {
public:
    // With no size to report, the reader has to find the length by reading.
    std::optional<std::uint64_t> size() const override { return std::nullopt; }

private:
    // Reading at a position is not possible on this source, so a caller that tries it gets an
    // error instead of wrong bytes.
    std::size_t do_read_at(std::uint64_t, std::span<std::uint8_t>) override { throw system::ReadError("seek"); }
    std::size_t do_read(std::span<std::uint8_t> out) override
    {
        std::memset(out.data(), 0, out.size());
        static constexpr std::uint8_t marker[4] = {0x80, 0x37, 0x12, 0x40};
        // The marker may be split over several reads. If the first asks for 3 bytes it gets 80 37
        // 12; the next starts with position_ at 3, puts 40 in its first byte and leaves the rest
        // zero.
        for (std::size_t i = 0; i < out.size() && position_ + i < 4; ++i)
            out[i] = marker[position_ + i];
        position_ += out.size();
        // The request is filled in full, so the reader sees neither a short read nor an end and
        // has to stop by its own limit.
        return out.size();
    }
    std::uint64_t position_ = 0;
};

TEST(ImageStream, EndlessImageLikeStreamStopsAtTheLargestImage)
{
    images::WorkBuffer work;
    EndlessImage source;
    const auto report = images::identify_source(source, "-", work);
    EXPECT_EQ(report.outcome, FileOutcome::damaged);
    EXPECT_EQ(report.error, "larger than any cartridge image");
    // The limit can be noticed up to one chunk late, hence the allowance.
    EXPECT_LE(report.bytes_read, images::largest_stream + images::input_chunk_size);
}

TEST(ImageStream, StreamedImageGivesTheSeekableReportAndCountsItsLength)
{
    ImageRecipe recipe;
    recipe.order = Order::byte_swapped;
    // The added 0x10002 makes the length even but not a multiple of four, which byte-swapped order
    // allows. It also leaves a tail after the checked range that has to be counted.
    recipe.size = checked_end + 0x10002;
    const Bytes image = build_image(recipe);
    const auto seekable = only_image(identify_bytes(image, "-"));
    // Chunks of 7 bytes cut through byte pairs and words, so bytes left over from one read must be
    // joined to the next. SIZE_MAX puts no limit on a read.
    for (std::size_t chunk : {std::size_t{7}, std::size_t{4096}, SIZE_MAX}) {
        SCOPED_TRACE(chunk);
        const auto streamed = only_image(identify_bytes(image, "-", system::MemorySource::Mode::stream, chunk));
        EXPECT_EQ(streamed.size, recipe.size);
        EXPECT_EQ(streamed.header_crc, seekable.header_crc);
        EXPECT_EQ(streamed.computed_crc, seekable.computed_crc);
        EXPECT_EQ(streamed.intact, true);
    }
}

TEST(ImageStream, ShortStreamedImageIsTooShort)
{
    ImageRecipe recipe;
    // 8192 bytes hold the header but not the checked range, so the title is known and the checksum
    // is not.
    recipe.size = 0x2000;
    const auto image = only_image(identify_bytes(build_image(recipe), "-", system::MemorySource::Mode::stream, 100));
    EXPECT_EQ(image.fault, images::ImageFault::too_short);
    EXPECT_EQ(image.error, std::nullopt);
    EXPECT_TRUE(image.title.has_value());
}

} // namespace
} // namespace qvr::test
