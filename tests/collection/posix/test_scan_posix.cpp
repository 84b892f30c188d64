// The whole scan on trees the tests make: what it finds where, the same
// result whatever the number of workers, files deeper than the system's
// path limit, files that vanish, shrink or turn into a FIFO after the
// walk, and the progress line while it works.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "collection/scan.hpp"
#include "images/identify.hpp"
#include "records/catalogue.hpp"
#include "support/collection_fixture.hpp"
#include "system/file_source.hpp"

namespace {

using qvr::test::TempTree;

// Keeps the order of `found`, so the comparisons below check the order of a release's files as
// well as which files they are.
std::vector<std::string> files_of(const qvr::ReleaseImages& entry)
{
    std::vector<std::string> files;
    for (const qvr::images::ImageReport& image : entry.found)
        files.push_back(image.file);
    return files;
}

// GoogleTest builds a new fixture object for each test, so each one gets its own tree, filled by
// SetUp, and the renames one test makes are never seen by another.
class Scan : public ::testing::Test {
protected:
    void SetUp() override { qvr::test::make_collection(tree_); }

    // Renaming has to be asked for: by default a scan leaves the tree as it was, which lets a test
    // scan it twice and compare.
    qvr::ScanReport scan(unsigned jobs, bool rename = false)
    {
        const std::vector<std::string> paths{tree_.root()};
        return qvr::scan_collection(paths, {.jobs = jobs, .rename = rename});
    }

    TempTree tree_;
};

TEST_F(Scan, FindsWhatTheCollectionHoldsAndPassesOverLinksAndFifos)
{
    const qvr::ScanReport report = scan(2);
    EXPECT_EQ(report.counts, (qvr::ScanCounts{.files = 10,
                                              .images = 7,
                                              .have = 4,
                                              .intact = 0,
                                              .missing = 49,
                                              .duplicates = 1,
                                              .renamed = 2,
                                              .modified = 4,
                                              .unknown = 2,
                                              .errors = 1}));
    // Two files hold the same release here. Their expected order is that of plain bytes, where the
    // capital N of "Nil" comes before the small n of "nba".
    EXPECT_EQ(files_of(report.releases[0]),
              (std::vector<std::string>{tree_.path("a/Nil-nj2k.zip"), tree_.path("a/nba copy.zip")}));
    EXPECT_EQ(files_of(report.releases[3]), (std::vector<std::string>{tree_.path("b/robot.zip")}));
    // An ASSERT and not an EXPECT, since the next line indexes the list and must not run on a
    // shorter one.
    ASSERT_EQ(report.unknown.size(), 2U);
    // The file name holds a real escape byte, and the report is expected to carry it unchanged.
    EXPECT_EQ(report.unknown[1].file, tree_.path("esc\x1b[31m.z64"));
    ASSERT_EQ(report.errors.size(), 1U);
    EXPECT_EQ(report.errors[0].file, tree_.path("c/broken.zip"));
    // The one unreadable archive is enough for status 2, although the other files were read.
    EXPECT_EQ(qvr::system::status_code(qvr::scan_exit_status(report)), 2);
    EXPECT_TRUE(report.renames.empty());
}

// Both scans run on the same tree, which works because neither renames. Counts alone could agree
// by chance, so the files under each release and the unknown files are compared position by
// position too.
TEST_F(Scan, GivesTheSameResultWhateverTheNumberOfWorkers)
{
    const qvr::ScanReport one = scan(1);
    const qvr::ScanReport eight = scan(8);
    EXPECT_EQ(one.counts, eight.counts);
    for (std::size_t i = 0; i < one.releases.size(); ++i)
        EXPECT_EQ(files_of(one.releases[i]), files_of(eight.releases[i])) << i;
    ASSERT_EQ(one.unknown.size(), eight.unknown.size());
    for (std::size_t i = 0; i < one.unknown.size(); ++i)
        EXPECT_EQ(one.unknown[i].file, eight.unknown[i].file);
}

// Scans twice: once without renames, to see that the old name is still there, then with them,
// where one target name is free and the other is taken.
TEST_F(Scan, RenamesOnlyWhenAskedAndNeverOverATakenName)
{
    scan(2);
    EXPECT_EQ(access(tree_.path("b/robot.zip").c_str(), F_OK), 0) << "a scan without renames writes nothing";

    const qvr::ScanReport report = scan(2, true);
    // A refused rename is listed as well as a successful one, and only its error text tells them
    // apart.
    ASSERT_EQ(report.renames.size(), 2U);
    EXPECT_EQ(report.renames[0].from, tree_.path("a/nba copy.zip"));
    EXPECT_EQ(report.renames[0].error, "file exists") << "a/Nil-nj2k.zip is there already";
    EXPECT_EQ(report.renames[1].to, tree_.path("b/Mnc-rp64.zip"));
    EXPECT_EQ(report.renames[1].error, "");
    // The release lists the file under its new name, so the report describes the tree as it is
    // after the renames.
    EXPECT_EQ(files_of(report.releases[3]), (std::vector<std::string>{tree_.path("b/Mnc-rp64.zip")}));
    // The scan without renames counted 2. Now b/robot.zip has its proper name and only the refused
    // a/nba copy.zip is left, hence 1.
    EXPECT_EQ(report.counts.renamed, 1U);
    // A refused rename must leave its source where it was.
    EXPECT_EQ(access(tree_.path("a/nba copy.zip").c_str(), F_OK), 0);
}

// A chain of folders made through descriptors, since its path is longer
// than the system takes; the image at its bottom.
std::string make_deep_image(const TempTree& tree, int depth, const qvr::test::Bytes& image)
{
    int fd = open(tree.root().c_str(), O_RDONLY | O_DIRECTORY);
    std::string relative;
    // Each call names a single component relative to the open folder, so no path passed to the
    // system grows with the depth. A failed openat leaves fd negative, which ends the loop.
    for (int level = 0; level < depth && fd >= 0; ++level) {
        EXPECT_EQ(mkdirat(fd, "folder", 0755), 0);
        const int next = openat(fd, "folder", O_RDONLY | O_DIRECTORY);
        // The parent is closed as soon as the child is open, so at most two descriptors of the
        // chain are held at any depth.
        close(fd);
        fd = next;
        relative += "folder/";
    }
    EXPECT_GE(fd, 0);
    const int file = openat(fd, "deep.z64", O_WRONLY | O_CREAT | O_EXCL, 0644);
    // A short write fails the check too, since a partly written image would not be the release the
    // caller expects.
    EXPECT_EQ(write(file, image.data(), image.size()), static_cast<ssize_t>(image.size()));
    close(file);
    close(fd);
    return tree.path(relative + "deep.z64");
}

TEST(ScanPaths, ReadsAnImageDeeperThanThePathLimit)
{
    TempTree tree;
    const std::string deep = make_deep_image(tree, 1000, qvr::test::release_image(5));
    // Each level adds the 7 characters of "folder/", so 1000 levels and "deep.z64" make 7008
    // characters before the root is counted.
    ASSERT_GT(deep.size(), 4096U);
    const std::vector<std::string> paths{tree.root()};
    const qvr::ScanReport report = qvr::scan_collection(paths, {.jobs = 1});
    // The streamed message is evaluated only when the check fails, and then the list has a first
    // element to show.
    EXPECT_TRUE(report.errors.empty()) << report.errors.front().message;
    EXPECT_EQ(files_of(report.releases[5]), (std::vector<std::string>{deep}));
}

// Runs the walk, the reading and the report as separate steps instead of calling scan_collection,
// so that the tree can be changed between the walk and the reads. The tests after this one use the
// same pattern.
TEST(ScanPaths, AFileGoneSinceTheWalkIsAnErrorAndTheRestIsStillRead)
{
    TempTree tree;
    qvr::test::write_bytes(tree, "a.z64", qvr::test::release_image(0));
    qvr::test::write_bytes(tree, "b.z64", qvr::test::release_image(1));
    const std::vector<std::string> paths{tree.root()};
    const qvr::WalkResult walk = qvr::walk_paths(paths);
    ASSERT_EQ(walk.files.size(), 2U);
    // The walk's list still names the file, so scan_file is asked for something that no longer
    // exists.
    ASSERT_EQ(unlink(tree.path("a.z64").c_str()), 0);

    qvr::images::WorkBuffer work;
    std::atomic<std::uint64_t> bytes_read{0};
    std::vector<qvr::ScannedFile> files;
    // Gives one result per walked file, in the walk's order, the failed one included.
    for (std::size_t i = 0; i < walk.files.size(); ++i)
        files.push_back(qvr::scan_file(walk.files[i], walk.files.listed(i), work, bytes_read));
    const qvr::ScanReport report = qvr::build_scan_report(walk, std::move(files));

    ASSERT_EQ(report.errors.size(), 1U);
    EXPECT_EQ(report.errors[0].file, tree.path("a.z64"));
    EXPECT_EQ(report.errors[0].message, "no such file or directory");
    EXPECT_EQ(files_of(report.releases[1]), (std::vector<std::string>{tree.path("b.z64")}));
    // The vanished file still counts: the total is what the walk listed, not what could be read.
    EXPECT_EQ(report.counts.files, 2U);
}

// A FIFO put in a file's place after the walk has no writer: an open that
// waited for one would never return. The read runs aside so that such a
// wait fails the test, and a writer coming and going then frees it.
TEST(ScanPaths, AFileSwappedForAFifoSinceTheWalkIsAnErrorNotAWait)
{
    TempTree tree;
    qvr::test::write_bytes(tree, "a.z64", qvr::test::release_image(0));
    qvr::test::write_bytes(tree, "b.z64", qvr::test::release_image(1));
    const std::vector<std::string> paths{tree.root()};
    const qvr::WalkResult walk = qvr::walk_paths(paths);
    ASSERT_EQ(walk.files.size(), 2U);
    ASSERT_EQ(unlink(tree.path("a.z64").c_str()), 0);
    // The FIFO takes the very name the walk listed as a file.
    tree.fifo("a.z64");

    // The launch policy matters: a deferred task would not start by itself, and wait_for would
    // return at once without ready. Capturing `walk` by reference works because the future is
    // declared after it and its destructor waits for the task.
    auto scanned = std::async(std::launch::async, [&walk] {
        qvr::images::WorkBuffer work;
        std::atomic<std::uint64_t> bytes_read{0};
        std::vector<qvr::ScannedFile> files;
        for (std::size_t i = 0; i < walk.files.size(); ++i)
            files.push_back(qvr::scan_file(walk.files[i], walk.files.listed(i), work, bytes_read));
        return files;
    });
    if (scanned.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // With O_NONBLOCK this open fails at once if no reader is waiting. If one is, its open
        // completes, and the close then gives it end of file.
        const int writer = open(tree.path("a.z64").c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            close(writer);
        // FAIL returns from the test, and the future's destructor then joins the task, which would
        // hang had the writer above not released it.
        FAIL() << "the scan's open waited for the FIFO's writer";
    }
    const qvr::ScanReport report = qvr::build_scan_report(walk, scanned.get());

    ASSERT_EQ(report.errors.size(), 1U);
    EXPECT_EQ(report.errors[0].file, tree.path("a.z64"));
    EXPECT_EQ(report.errors[0].message, "not a regular file any more");
    EXPECT_EQ(files_of(report.releases[1]), (std::vector<std::string>{tree.path("b.z64")}));
    EXPECT_EQ(report.counts.files, 2U);
}

// Emptied or cut between the walk and the open: the file the walk saw is no
// longer there to judge, whatever the few bytes left would say by
// themselves (nothing, for an empty file).
TEST(ScanPaths, AFileEmptiedOrCutSinceTheWalkIsAnError)
{
    // The cuts leave nothing, 3 bytes and 512 KiB, each on a fresh tree with a full image.
    for (const off_t cut : {0, 3, 0x80000}) {
        TempTree tree;
        qvr::test::write_bytes(tree, "a.z64", qvr::test::release_image(0));
        const std::vector<std::string> paths{tree.root()};
        const qvr::WalkResult walk = qvr::walk_paths(paths);
        ASSERT_EQ(walk.files.size(), 1U);
        // The name and the file type stay as walked, so only the size can give the change away.
        ASSERT_EQ(truncate(tree.path("a.z64").c_str(), cut), 0);

        qvr::images::WorkBuffer work;
        std::atomic<std::uint64_t> bytes_read{0};
        std::vector<qvr::ScannedFile> files;
        files.push_back(qvr::scan_file(walk.files[0], walk.files.listed(0), work, bytes_read));
        const qvr::ScanReport report = qvr::build_scan_report(walk, std::move(files));
        ASSERT_EQ(report.errors.size(), 1U) << "cut to " << cut;
        EXPECT_EQ(report.errors[0].file, tree.path("a.z64"));
        EXPECT_EQ(report.errors[0].message, "file shrank while being read");
        EXPECT_EQ(qvr::system::status_code(qvr::scan_exit_status(report)), 2);
    }
}

// Growing is no fault: the walk's size is the least the file must hold.
TEST(ScanPaths, AFileGrownSinceTheWalkIsRead)
{
    TempTree tree;
    qvr::test::write_bytes(tree, "a.z64", qvr::test::release_image(0));
    const std::vector<std::string> paths{tree.root()};
    const qvr::WalkResult walk = qvr::walk_paths(paths);
    qvr::test::Bytes longer = qvr::test::release_image(0);
    // Adds 4096 bytes after a complete image. The file must still be matched to release 0, so the
    // extra tail may not spoil the match.
    longer.resize(longer.size() + 0x1000);
    qvr::test::write_bytes(tree, "a.z64", longer);

    qvr::images::WorkBuffer work;
    std::atomic<std::uint64_t> bytes_read{0};
    std::vector<qvr::ScannedFile> files;
    files.push_back(qvr::scan_file(walk.files[0], walk.files.listed(0), work, bytes_read));
    const qvr::ScanReport report = qvr::build_scan_report(walk, std::move(files));
    EXPECT_TRUE(report.errors.empty());
    EXPECT_EQ(files_of(report.releases[0]), (std::vector<std::string>{tree.path("a.z64")}));
}

// Shrinking between the open and the reads: the sizes no longer agree.
TEST(ScanPaths, AFileThatShrinksWhileReadIsAnError)
{
    // `cut` is the length left after truncation, and `what` labels a failing case.
    struct Case {
        const char* what;
        qvr::test::Bytes bytes;
        off_t cut;
    };
    const Case cases[] = {
        {"plain image cut inside the checked megabyte", qvr::test::release_image(0), 0x80000},
        {"archive cut inside its member", qvr::test::zip_of("a.z64", qvr::test::release_image(0)), 0x1000},
    };
    for (const Case& c : cases) {
        TempTree tree;
        qvr::test::write_bytes(tree, "file", c.bytes);
        // The source is opened at full length and cut only afterwards. Truncating first would
        // merely test a short file, not one that shrinks under an open descriptor.
        qvr::system::OpenedSource opened = qvr::system::open_source(tree.path("file"));
        ASSERT_TRUE(opened.source) << opened.error;
        ASSERT_EQ(truncate(tree.path("file").c_str(), c.cut), 0);
        qvr::images::WorkBuffer work;
        // No walk or report is involved here, so the outcome and the message come straight from
        // the identification.
        const qvr::images::FileReport report = qvr::images::identify_source(*opened.source, "file", work);
        EXPECT_EQ(report.outcome, qvr::images::FileOutcome::unreadable) << c.what;
        EXPECT_EQ(report.error, "file shrank while being read") << c.what;
    }
}

// A scan long enough for the pool to tick, under a clock that runs a second
// per reading: the line is drawn while it works and cleared at its end.
TEST(ScanProgress, IsDrawnWhileTheScanWorksAndClearedAtItsEnd)
{
    TempTree tree;
    qvr::test::write_bytes(tree, "0.zip", qvr::test::zip_of("a.z64", qvr::test::release_image(0)));
    for (int i = 1; i < 300; ++i) // links are cheap copies that the walk lists each
        ASSERT_EQ(link(tree.path("0.zip").c_str(), tree.path(std::to_string(i) + ".zip").c_str()), 0);

    // The two lambdas below hold `written` and `now` by reference, so both are declared before the
    // line that uses them.
    std::vector<std::string> written;
    auto now = std::chrono::steady_clock::time_point{};
    // The bytes arrive as a view, so each write is copied into a string of its own to be checked
    // after the scan.
    qvr::ProgressLine line([&](std::string_view bytes) { written.emplace_back(bytes); },
                           [&] { return now += std::chrono::seconds(1); });
    const std::vector<std::string> paths{tree.root()};
    const qvr::ScanReport report = qvr::scan_collection(paths, {.jobs = 1, .progress = &line});

    // All 300 names lead to one file on disk, yet each counts as an image.
    EXPECT_EQ(report.counts.images, 300U);
    // At least one drawing and the final clearing. It also guards front() and back() below.
    ASSERT_GE(written.size(), 2U);
    EXPECT_NE(written.front().find(" of 300 files"), std::string::npos) << written.front();
    // A carriage return followed by the terminal's erase to end of line, which leaves an empty
    // line for whatever is printed next.
    EXPECT_EQ(written.back(), "\r\x1b[K");
}

} // namespace
