// Renaming without replacing: every way the platform has refuses any taken
// name and leaves both files as they were.

#include <gtest/gtest.h>

#include <string>

#include "collection/rename.hpp"
#include "collection/rename_fixture.hpp"
#include "support/platform.hpp"
#include "support/temp_tree.hpp"

namespace qvr::test {
namespace {

// Runs each test body here once for every RenameWay given to the INSTANTIATE_TEST_SUITE_P at the
// end, so a further way of renaming needs a value there and no new test. A test makes its files in
// tree_, renames by names relative to that tree, then checks the result's error and the disk
// separately, as the right words alone would not prove that no file was touched.
TEST_P(Rename, RenamesWhenTheNameIsFree)
{
    tree_.file("misnamed.zip", "PK\x03\x04 archive bytes");
    const qvr::RenameResult result = rename("misnamed.zip", "release.zip");
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_FALSE(exists("misnamed.zip"));
    EXPECT_EQ(read_whole(tree_.path("release.zip")), "PK\x03\x04 archive bytes");
}

TEST_P(Rename, RefusesAnExistingFileAndLeavesBothByteForByte)
{
    tree_.file("misnamed.zip", "the archive");
    tree_.file("release.zip", "someone else's file");
    const qvr::RenameResult result = rename("misnamed.zip", "release.zip");
    EXPECT_EQ(result.error, "file exists");
    EXPECT_EQ(read_whole(tree_.path("misnamed.zip")), "the archive");
    EXPECT_EQ(read_whole(tree_.path("release.zip")), "someone else's file");
}

TEST_P(Rename, RefusesADanglingSymbolicLinkAndLeavesItPointingWhereItDid)
{
    QVR_SKIP_WITHOUT(symbolic_links);
    tree_.file("misnamed.zip", "the archive");
    tree_.symlink("nowhere/at/all", "release.zip");
    const qvr::RenameResult result = rename("misnamed.zip", "release.zip");
    EXPECT_EQ(result.error, "file exists");
    EXPECT_EQ(read_whole(tree_.path("misnamed.zip")), "the archive");
    EXPECT_EQ(link_target(tree_.path("release.zip")), "nowhere/at/all");
    // A rename that followed the link would have had to make something under this name.
    EXPECT_FALSE(exists("nowhere"));
}

TEST_P(Rename, SaysWhyWhenTheFileIsMissing)
{
    const qvr::RenameResult result = rename("absent.zip", "release.zip");
    EXPECT_EQ(result.error, "no such file or directory");
    EXPECT_FALSE(exists("release.zip"));
}

// GoogleTest calls rename_way_name for each value to get the last part of the test's name.
INSTANTIATE_TEST_SUITE_P(System, Rename, ::testing::Values(RenameWay{"NoReplace", qvr::rename_no_replace}),
                         rename_way_name);

} // namespace
} // namespace qvr::test
