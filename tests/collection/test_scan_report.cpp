// The scan's report from the reader's per-file reports: the counts, where
// each image goes, errors in walk order, the exit status, and the renames
// on files the tests make.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "collection/scan_report.hpp"
#include "records/catalogue.hpp"
#include "support/platform.hpp"
#include "support/temp_tree.hpp"

namespace qvr {

// Counts by name in a failure message, instead of the bytes.
void PrintTo(const ScanCounts& c, std::ostream* out)
{
    *out << "files " << c.files << ", images " << c.images << ", have " << c.have << ", intact " << c.intact
         << ", missing " << c.missing << ", duplicates " << c.duplicates << ", renamed " << c.renamed << ", modified "
         << c.modified << ", unknown " << c.unknown << ", errors " << c.errors;
}

} // namespace qvr

using qvr::test::read_whole;
using qvr::test::TempTree;

namespace {

using qvr::images::FileOutcome;
using qvr::images::FileReport;
using qvr::images::ImageFault;
using qvr::images::ImageReport;

// A reference into the catalogue itself, not a copy, so that tests can compare the release pointer
// in a report with its address.
const qvr::gameinfo& release(std::size_t index) { return qvr::releases.at(index); }

// Stands in for the reader's result on one image. No member means a plain image outside an
// archive, a null `of` an image of no known release, and no value for `intact` an image whose
// checksums could not be compared.
ImageReport image(const std::string& file, std::optional<std::string> member, const qvr::gameinfo* of,
                  std::optional<bool> intact, ImageFault fault = ImageFault::none)
{
    ImageReport report;
    report.file = file;
    report.member = std::move(member);
    report.release = of;
    report.intact = intact;
    report.fault = fault;
    // The two length faults get no error text, because the image still counts as an image and is
    // not listed among the errors. Every other fault gets the message that
    // ListsErrorsInWalkOrderWithTheMemberNamed looks for.
    if (fault != ImageFault::none && fault != ImageFault::too_short && fault != ImageFault::bad_length)
        report.error = "damaged archive: CRC-32 mismatch";
    // Needs both a known release and a member: a plain image, or an archive of an unknown one, has
    // no zip name to differ from.
    if (of != nullptr && report.member)
        report.renamed = true; // the tests name no archive by its zip name
    return report;
}

// Leaves the outcome and the file's own error at their defaults, so whatever goes wrong here comes
// from a fault in one of the images.
qvr::ScannedFile with_images(const std::string& file, std::vector<ImageReport> images)
{
    auto report = std::make_unique<FileReport>();
    report->file = file;
    report->images = std::move(images);
    return report;
}

// For a file that failed as a whole: it has an outcome and an error but no images, so its line in
// the report names no member.
qvr::ScannedFile failed(const std::string& file, FileOutcome outcome, const std::string& error)
{
    auto report = std::make_unique<FileReport>();
    report->file = file;
    report->outcome = outcome;
    report->error = error;
    return report;
}

// A walk result with `count` files; only the errors matter to the report.
qvr::WalkResult walk_of(std::size_t count, std::vector<qvr::WalkError> errors = {})
{
    // The names f0, f1 and so on match none of the reports' files. The tests therefore rely on a
    // walk and its reports being paired by position, and `count` has to equal the number of
    // reports passed along.
    qvr::WalkResult walk;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = std::to_string(i);
        name.insert(name.begin(), 'f'); // not "f" + ...: GCC 12 warns falsely (-Wrestrict) there
        walk.files.push_back(name);
    }
    walk.errors = std::move(errors);
    return walk;
}

TEST(ScanReport, AnEmptyCollectionListsEveryReleaseAsMissing)
{
    const qvr::ScanReport report = qvr::build_scan_report(walk_of(0), {});
    // Only `missing` is named, so every other count is compared with its default.
    EXPECT_EQ(report.counts, (qvr::ScanCounts{.missing = 53}));
    ASSERT_EQ(report.releases.size(), 53U);
    for (std::size_t i = 0; i < report.releases.size(); ++i) {
        // Entry i of the report is entry i of the catalogue, found or not. Later tests index
        // report.releases on the strength of this.
        EXPECT_EQ(report.releases[i].release, &release(i));
        EXPECT_TRUE(report.releases[i].found.empty());
    }
    // Missing releases alone do not raise the exit status, even when all 53 are missing.
    EXPECT_EQ(qvr::system::status_code(qvr::scan_exit_status(report)), 0);
}

// A collection of every kind of file, and where the report puts each.
class MixedCollection : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<qvr::ScannedFile> files;
        files.push_back(nullptr); // a readme: counted, never reported
        files.push_back(with_images("misnamed.zip", {image("misnamed.zip", "a.z64", &release(0), true)}));
        // The second image of release 0, which makes the one duplicate.
        files.push_back(with_images("plain.z64", {image("plain.z64", std::nullopt, &release(0), true)}));
        files.push_back(with_images("trained.v64", {image("trained.v64", std::nullopt, &release(1), false)}));
        files.push_back(with_images("homebrew.z64", {image("homebrew.z64", std::nullopt, nullptr, true)}));
        files.push_back(failed("broken.zip", FileOutcome::damaged, "damaged archive: bad central directory"));
        files.push_back(
            with_images("short.zip", {image("short.zip", "a.z64", &release(2), std::nullopt, ImageFault::too_short)}));
        // A bad member makes the whole archive an error, its good member included.
        files.push_back(
            with_images("two.zip", {image("two.zip", "a.z64", &release(3), true),
                                    image("two.zip", "b.z64", nullptr, std::nullopt, ImageFault::damaged_member)}));
        // The last number in each error is how many files the walk had listed before it: 0 puts it
        // ahead of everything, 4 between trained.v64 (index 3) and homebrew.z64 (index 4), 8 after
        // the last file. The walk is built first because files.size() must be read before `files`
        // is moved into the report.
        const qvr::WalkResult walk = walk_of(files.size(), {{"missing", "no such file or directory", 0},
                                                            {"locked", "permission denied", 4},
                                                            {"last", "no such file or directory", 8}});
        report_ = qvr::build_scan_report(walk, std::move(files));
    }
    qvr::ScanReport report_;
};

TEST_F(MixedCollection, CountsWhatTheCollectionHolds)
{
    // The five images are misnamed.zip, plain.z64, trained.v64, homebrew.z64 and short.zip. They
    // cover releases 0, 1 and 2, so 3 are had and 53 - 3 = 50 are missing. Release 0 has two
    // intact images but adds one to `intact`, and the intact homebrew adds nothing. short.zip,
    // which could not be checked, is neither intact nor modified. The errors are three from the
    // walk, plus broken.zip and two.zip.
    EXPECT_EQ(report_.counts, (qvr::ScanCounts{.files = 8,
                                               .images = 5,
                                               .have = 3,
                                               .intact = 1,
                                               .missing = 50,
                                               .duplicates = 1,
                                               .renamed = 2, // misnamed.zip and short.zip, not the damaged two.zip
                                               .modified = 1,
                                               .unknown = 1,
                                               .errors = 5}));
}

TEST_F(MixedCollection, PutsEachImageUnderItsReleaseOrAmongTheUnknown)
{
    // Keeps the order of `found`, so the comparison for release 0 also checks that copies are
    // listed in the order they were scanned.
    auto files_of = [&](std::size_t index) {
        std::vector<std::string> files;
        for (const ImageReport& found : report_.releases.at(index).found)
            files.push_back(found.file);
        return files;
    };
    EXPECT_EQ(files_of(0), (std::vector<std::string>{"misnamed.zip", "plain.z64"}));
    // A modified image is still filed under its release, as is the unchecked one in short.zip
    // below.
    EXPECT_EQ(files_of(1), (std::vector<std::string>{"trained.v64"}));
    EXPECT_EQ(files_of(2), (std::vector<std::string>{"short.zip"}));
    EXPECT_TRUE(files_of(3).empty()) << "a damaged archive's good member is not had";
    ASSERT_EQ(report_.unknown.size(), 1U);
    EXPECT_EQ(report_.unknown[0].file, "homebrew.z64");
}

TEST_F(MixedCollection, ListsErrorsInWalkOrderWithTheMemberNamed)
{
    std::vector<std::string> errors;
    // A dash stands for an absent member, so an error of a whole file cannot pass for one of a
    // member.
    for (const qvr::ScanError& error : report_.errors)
        errors.push_back(error.file + ": " + error.member.value_or("-") + ": " + error.message);
    // Walk errors and file errors are merged by position: broken.zip is at index 5, so it follows
    // "locked" with its 4 files before, and two.zip at index 7 precedes "last" with its 8. The
    // good member of two.zip adds no line of its own.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "missing: -: no such file or directory",
                          "locked: -: permission denied",
                          "broken.zip: -: damaged archive: bad central directory",
                          "two.zip: b.z64: damaged archive: CRC-32 mismatch",
                          "last: -: no such file or directory",
                      }));
    // Errors outrank the modified and unknown images also present, which alone would give 1.
    EXPECT_EQ(qvr::system::status_code(qvr::scan_exit_status(report_)), 2);
}

// As identify has it: an image whose header was read but whose checksums
// cannot be compared is an image, under its release or the unknown ones.
TEST(ScanReport, ALengthFaultIsAnImageThatCannotBeChecked)
{
    // One image of each length fault, one without a release and one with, so that both places an
    // image can go are covered.
    ImageReport odd = image("odd.zip", "odd.v64", nullptr, std::nullopt, ImageFault::bad_length);
    ImageReport short_one = image("short.z64", std::nullopt, &release(4), std::nullopt, ImageFault::too_short);
    std::vector<qvr::ScannedFile> files;
    files.push_back(with_images("odd.zip", {odd}));
    files.push_back(with_images("short.z64", {short_one}));
    const qvr::ScanReport report = qvr::build_scan_report(walk_of(2), std::move(files));
    EXPECT_TRUE(report.errors.empty());
    EXPECT_EQ(report.counts.images, 2U);
    ASSERT_EQ(report.unknown.size(), 1U);
    EXPECT_EQ(report.unknown[0].member, "odd.v64");
    ASSERT_EQ(report.releases[4].found.size(), 1U);
    // Not 2, as nothing is listed as an error, yet not 0, as neither image was found intact.
    EXPECT_EQ(qvr::system::status_code(qvr::scan_exit_status(report)), 1);
}

// One image's state and the exit status it should lead to. Status 2 is left to the tests that have
// errors or failed renames.
struct StatusCase {
    const char* what;
    std::optional<bool> intact;
    bool in_catalogue;
    int status;
};

TEST(ScanReport, ExitStatusFollowsTheWorstImage)
{
    const StatusCase cases[] = {
        {"intact release", true, true, 0},
        {"modified release", false, true, 1},
        {"release that cannot be checked", std::nullopt, true, 1},
        {"intact image of no release", true, false, 1},
    };
    for (const StatusCase& c : cases) {
        std::vector<qvr::ScannedFile> files;
        // A file without a report comes first, to show that it does not affect the status. With
        // the image it makes the two files of walk_of(2).
        files.push_back(nullptr);
        files.push_back(
            with_images("x.z64", {image("x.z64", std::nullopt, c.in_catalogue ? &release(5) : nullptr, c.intact)}));
        const qvr::ScanReport report = qvr::build_scan_report(walk_of(2), std::move(files));
        EXPECT_EQ(qvr::system::status_code(qvr::scan_exit_status(report)), c.status) << c.what;
    }
}

// Archives on disk, with the reports the reader would give for them.
class Renames : public ::testing::Test {
protected:
    std::string zip_name(std::size_t index) const { return std::string(release(index).zipname); }

    // The content is plain text, not a real zip: no reader runs here, and renaming goes by the
    // report alone. The report carries the full path because that is the path renamed on disk.
    // Having both a release and a member, the image is marked as renamed, which makes it a
    // candidate for its zip name.
    qvr::ScannedFile archive(const std::string& name, std::size_t release_index, const std::string& content)
    {
        tree_.file(name, content);
        const std::string path = tree_.path(name);
        return with_images(path, {image(path, "game.z64", &release(release_index), true)});
    }

    TempTree tree_;
};

TEST_F(Renames, GiveAnArchiveItsZipNameAndReportItUnderIt)
{
    std::vector<qvr::ScannedFile> files;
    files.push_back(archive("renamed.zip", 0, "first archive"));
    // Must come before build_scan_report, which takes over both `files` and `renames`. The listing
    // calls the file f0, while the rename below starts from the path in the report.
    std::vector<qvr::ArchiveRename> renames = qvr::rename_archives(files, walk_of(1).files);

    ASSERT_EQ(renames.size(), 1U);
    EXPECT_EQ(renames[0].from, tree_.path("renamed.zip"));
    EXPECT_EQ(renames[0].to, tree_.path(zip_name(0)));
    EXPECT_EQ(renames[0].error, "");
    EXPECT_EQ(read_whole(tree_.path(zip_name(0))), "first archive");

    // The finished renames are passed in so that the report shows the archive under its new path
    // and no longer counts it as renamed.
    const qvr::ScanReport report = qvr::build_scan_report(walk_of(1), std::move(files), std::move(renames));
    ASSERT_EQ(report.releases[0].found.size(), 1U);
    EXPECT_EQ(report.releases[0].found[0].file, tree_.path(zip_name(0)));
    EXPECT_FALSE(report.releases[0].found[0].renamed);
    EXPECT_EQ(report.counts.renamed, 0U);
    EXPECT_EQ(qvr::system::status_code(qvr::scan_exit_status(report)), 0);
}

TEST_F(Renames, NeverReplaceATakenNameAndLeaveOtherArchivesAlone)
{
    // A dangling link takes the name too, where the platform makes links
    // that its renames see; elsewhere a file takes it.
    if (qvr::test::missing_feature(qvr::test::Feature::symbolic_links).empty())
        tree_.symlink("gone", zip_name(1));
    else
        tree_.file(zip_name(1), "taken");
    std::vector<qvr::ScannedFile> files;
    files.push_back(archive("first.zip", 0, "first archive"));
    files.push_back(archive("second.zip", 0, "second archive")); // wants the name the first takes
    files.push_back(archive("third.zip", 1, "third archive"));
    tree_.file("two.zip", "two images");
    // Both members are of release 2, yet an archive with two images is not given a zip name.
    files.push_back(with_images(tree_.path("two.zip"), {image(tree_.path("two.zip"), "a.z64", &release(2), true),
                                                        image(tree_.path("two.zip"), "b.z64", &release(2), true)}));
    tree_.file("plain.z64", "plain image");
    files.push_back(
        with_images(tree_.path("plain.z64"), {image(tree_.path("plain.z64"), std::nullopt, &release(3), true)}));
    std::vector<qvr::ArchiveRename> renames = qvr::rename_archives(files, walk_of(5).files);

    // Only the three archives with a single image are tried. two.zip and plain.z64 get no entry at
    // all, not even a failed one.
    ASSERT_EQ(renames.size(), 3U);
    EXPECT_EQ(renames[0].error, "");
    // The name was free when the run began: the first archive took it a moment earlier, so names
    // have to be checked at each rename, not once in advance.
    EXPECT_EQ(renames[1].error, "file exists");
    EXPECT_EQ(renames[2].error, "file exists");
    EXPECT_EQ(read_whole(tree_.path(zip_name(0))), "first archive");
    EXPECT_EQ(read_whole(tree_.path("second.zip")), "second archive");
    EXPECT_EQ(read_whole(tree_.path("third.zip")), "third archive");
    EXPECT_EQ(read_whole(tree_.path("two.zip")), "two images");
    EXPECT_EQ(read_whole(tree_.path("plain.z64")), "plain image");

    const qvr::ScanReport report = qvr::build_scan_report(walk_of(5), std::move(files), std::move(renames));
    EXPECT_EQ(report.counts.renamed, 3U) << "second, third and two.zip keep their names";
    // Every image here is intact and of a known release, so the 2 comes from the two refused
    // renames.
    EXPECT_EQ(qvr::system::status_code(qvr::scan_exit_status(report)), 2);
}

// A FIFO or device the user named is read, and reported as renamed, but
// it is no archive file to give a name to.
TEST_F(Renames, LeaveAFileReadAsNamedWhereItIs)
{
    std::vector<qvr::ScannedFile> files;
    files.push_back(archive("named.zip", 0, "named archive"));
    qvr::PathList listed;
    // The archive is made just as in the test that renames one; what holds it back is being listed
    // as ReadAs::named.
    listed.push_back(tree_.path("named.zip"), {0, qvr::ReadAs::named});
    // Empty means that no rename was tried, so there is no failure to report either.
    EXPECT_TRUE(qvr::rename_archives(files, listed).empty());
    EXPECT_EQ(read_whole(tree_.path("named.zip")), "named archive");
    EXPECT_TRUE(files[0]->images[0].renamed);
}

} // namespace
