// Renaming without replacing: both the system's no-replace rename and the
// link-then-unlink fallback refuse any taken name and leave both files as
// they were.

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "collection/posix/rename_link.hpp"
#include "collection/rename.hpp"
#include "images/posix/long_path.hpp"
#include "support/temp_tree.hpp"

using qvr::test::read_whole;
using qvr::test::TempTree;

namespace {

using RenameFunction = qvr::RenameResult (*)(const std::string&, const std::string&);

// Runs the same rename tests against two functions, rename_no_replace and rename_by_link, so that
// both must give the same results and the same error words. The fixture owns a temporary tree and
// turns relative names into paths in it, and each Way supplies the function under test. The tests
// look at both names after a rename, since a refusal must leave them untouched. Folders beyond the
// path limit are built and inspected through descriptors instead of the tree's helpers.
struct Way {
    const char* name;
    RenameFunction rename;
};

class Rename : public ::testing::TestWithParam<Way> {
protected:
    // Inside the tests this member hides the C library's rename, so an unqualified call goes to
    // the function of the current Way.
    qvr::RenameResult rename(const std::string& from, const std::string& to)
    {
        return GetParam().rename(tree_.path(from), tree_.path(to));
    }
    bool exists(const std::string& relative) const
    {
        struct stat st {};
        // lstat looks at the name itself, so a dangling link counts as existing; stat would follow
        // it and report nothing there.
        return lstat(tree_.path(relative).c_str(), &st) == 0;
    }
    std::string link_target(const std::string& relative) const
    {
        char target[256] = {};
        const ssize_t size = readlink(tree_.path(relative).c_str(), target, sizeof target - 1);
        // readlink writes no terminating NUL, so the string is built from the returned size. A
        // target over 255 bytes would be cut.
        return size < 0 ? "" : std::string(target, static_cast<std::size_t>(size));
    }

    TempTree tree_;
};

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

// A check that followed links would take this name for free, as the target does not exist.
TEST_P(Rename, RefusesADanglingSymbolicLinkAndLeavesItPointingWhereItDid)
{
    tree_.file("misnamed.zip", "the archive");
    tree_.symlink("nowhere/at/all", "release.zip");
    const qvr::RenameResult result = rename("misnamed.zip", "release.zip");
    EXPECT_EQ(result.error, "file exists");
    EXPECT_EQ(read_whole(tree_.path("misnamed.zip")), "the archive");
    EXPECT_EQ(link_target("release.zip"), "nowhere/at/all");
    // Nothing may have been created through the link either.
    EXPECT_FALSE(exists("nowhere"));
}

TEST_P(Rename, SaysWhyWhenTheFileIsMissing)
{
    const qvr::RenameResult result = rename("absent.zip", "release.zip");
    EXPECT_EQ(result.error, "no such file or directory");
    EXPECT_FALSE(exists("release.zip"));
}

// A folder `depth` levels down, made through descriptors since its path is
// longer than the system takes, holding one file; returns the folder's path.
std::string make_deep_folder(const std::string& root, int depth, const char* file)
{
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    std::string path = root;
    // Only the newest folder stays open, so depth costs no descriptors. If a mkdirat fails, the
    // openat after it fails too, which ends the loop and shows in the check below.
    for (int level = 0; level < depth && fd >= 0; ++level) {
        mkdirat(fd, "folder", 0755);
        const int next = openat(fd, "folder", O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
        path += "/folder";
    }
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns a string.
    EXPECT_GE(fd, 0);
    const int made = openat(fd, file, O_WRONLY | O_CREAT | O_EXCL, 0644);
    EXPECT_GE(made, 0);
    close(made);
    close(fd);
    return path;
}

// Whether `name` is in the folder at a path too long for stat().
bool deep_exists(const std::string& folder, const char* name)
{
    const int fd = qvr::images::open_long_path(folder, O_RDONLY | O_DIRECTORY);
    struct stat st {};
    // The name is looked up relative to the folder's descriptor, so the length of the folder's
    // path does not matter.
    const bool found = fd >= 0 && fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    close(fd);
    return found;
}

TEST_P(Rename, RenamesInAFolderDeeperThanThePathLimit)
{
    const std::string folder = make_deep_folder(tree_.root(), 1000, "misnamed.zip");
    // Each level adds the seven characters of "/folder", so 1000 levels give 7000 plus the root.
    ASSERT_GT(folder.size(), 4096U) << "the folder should be deeper than PATH_MAX";
    // The paths are already absolute, so the fixture's rename, which puts the root in front, is
    // passed by.
    const qvr::RenameResult result = GetParam().rename(folder + "/misnamed.zip", folder + "/release.zip");
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_FALSE(deep_exists(folder, "misnamed.zip"));
    EXPECT_TRUE(deep_exists(folder, "release.zip"));
}

INSTANTIATE_TEST_SUITE_P(Ways, Rename,
                         ::testing::Values(Way{"NoReplace", qvr::rename_no_replace},
                                           Way{"ByLink", qvr::rename_by_link}),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

} // namespace
