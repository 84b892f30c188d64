// Archives written by the zip command, read from a file and, streamed by
// zip itself, from a FIFO: another writer's extra fields, data descriptors
// and a real non-seekable input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "images/identify.hpp"
#include "support/image_builder.hpp"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;

class ZipCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("command -v zip >/dev/null 2>&1") != 0) // NOLINT(cert-env33-c): asks the shell for zip
            GTEST_SKIP() << "no zip command";
        dir_ = fs::temp_directory_path() / ("qvr-zipcmd-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        ImageRecipe recipe;
        recipe.order = Order::byte_swapped;
        recipe.size = checked_end + 0x40000;
        recipe.header_crc = Pair{0xB6D0CAA0, 0xE3F493C8}; // release 572, "Nil-nj2k.zip"
        image_ = build_image(recipe);
        std::ofstream(dir_ / "nj2k.v64", std::ios::binary)
            .write(reinterpret_cast<const char*>(image_.data()), static_cast<std::streamsize>(image_.size()));
        std::ofstream(dir_ / "readme.txt") << "not an image\n";
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!dir_.empty())
            fs::remove_all(dir_, ignored);
    }
    // Runs the real zip command, whose archives the test reads; the commands are the test's own.
    int shell(const std::string& command)
    {
        return std::system(("cd '" + dir_.string() + "' && " + command).c_str()); // NOLINT(cert-env33-c)
    }

    fs::path dir_;
    Bytes image_;
    images::WorkBuffer work_;
};

TEST_F(ZipCommand, StoredAndDeflatedArchivesRead)
{
    for (const char* level : {"-0", "-6"}) {
        SCOPED_TRACE(level);
        fs::remove(dir_ / "renamed.zip");
        ASSERT_EQ(shell(std::string("zip -q ") + level + " renamed.zip readme.txt nj2k.v64"), 0);
        const auto report = images::identify_file((dir_ / "renamed.zip").string(), work_);
        ASSERT_EQ(report.outcome, images::FileOutcome::images) << report.error;
        ASSERT_EQ(report.images.size(), 1u);
        const auto& found = report.images[0];
        EXPECT_EQ(found.member, "nj2k.v64");
        EXPECT_EQ(found.size, image_.size());
        EXPECT_EQ(found.byte_order, images::ByteOrder::byte_swapped);
        ASSERT_NE(found.release, nullptr);
        EXPECT_EQ(found.release->relnum, 572);
        EXPECT_EQ(found.intact, false);
        EXPECT_TRUE(found.renamed);
        EXPECT_TRUE(found.size_differs);
    }
}

TEST_F(ZipCommand, ArchiveStreamedThroughAFifoReads)
{
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // zip writes to a pipe without seeking back: sizes follow each member.
    ASSERT_EQ(shell("(zip -q - readme.txt nj2k.v64 > pipe &)"), 0);
    const auto report = images::identify_file(fifo.string(), work_);
    ASSERT_EQ(report.outcome, images::FileOutcome::images) << report.error;
    ASSERT_EQ(report.images.size(), 1u);
    EXPECT_EQ(report.images[0].size, image_.size());
    EXPECT_EQ(report.images[0].intact, false);
    EXPECT_EQ(report.images[0].release->relnum, 572);
}

} // namespace
} // namespace qvr::test
