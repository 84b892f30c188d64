// The images fuzzer's seeds and every input it once failed on, replayed
// with its own rules; the seeds' archives, written by Python's zipfile,
// also show that another writer's archives read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/identify_helpers.hpp"
#include "support/image_rules.hpp"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;
const fs::path fuzz_dir = QVR_FUZZ_DIR;

// Binary mode keeps Windows from translating line ends, and the stream buffer iterators skip no
// white space. A file that cannot be opened gives empty Bytes, not an error.
Bytes read_all(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(ImageRegressions, EverySeedAndKeptInputKeepsTheRules)
{
    // Counts the inputs because a wrong directory would otherwise leave both loops empty and the
    // test passing.
    int replayed = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path dir = fuzz_dir / kind / "images";
        // Either folder may be absent, so a missing one is passed over; the count after the loops
        // catches the case where both are.
        if (!fs::is_directory(dir))
            continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            SCOPED_TRACE(entry.path().string());
            // check_images answers with text, and an empty string means that no rule was broken.
            // Otherwise the text appears in the failure next to the path.
            EXPECT_EQ(fuzz::check_images(read_all(entry.path())), "");
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "no seeds found under " << fuzz_dir;
}

TEST(ImageRegressions, ArchivesOfAnotherWriterRead)
{
    struct Case {
        const char* seed;
        std::size_t images;
    };
    for (const Case c : {Case{"zip_stored", 1}, Case{"zip_deflated_megabyte", 1}, Case{"zip_several", 2},
                         Case{"zip_zip64", 1}, Case{"zip_streamed", 1}}) {
        SCOPED_TRACE(c.seed);
        const Bytes zip = read_all(fuzz_dir / "corpus" / "images" / c.seed);
        // Seekable and streamed reading must find the same number of images in each seed.
        for (auto mode : {system::MemorySource::Mode::seekable, system::MemorySource::Mode::stream}) {
            const auto report = identify_bytes(zip, "seed.zip", mode);
            EXPECT_EQ(report.outcome, images::FileOutcome::images) << report.error;
            EXPECT_EQ(report.images.size(), c.images);
        }
    }
    const auto megabyte = identify_bytes(read_all(fuzz_dir / "corpus" / "images" / "zip_deflated_megabyte"));
    // Guards the indexing of images[0] below.
    ASSERT_EQ(megabyte.images.size(), 1u);
    EXPECT_EQ(megabyte.images[0].size, checked_end + 0x100);
    EXPECT_EQ(megabyte.images[0].fault, images::ImageFault::none); // the whole megabyte came out
}

} // namespace
} // namespace qvr::test
