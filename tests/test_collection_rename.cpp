// Renaming without replacing: both the system's no-replace rename and the
// link-then-unlink fallback refuse any taken name and leave both files as
// they were.

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "collection/posix/rename_link.hpp"
#include "collection/rename.hpp"
#include "support/temp_tree.hpp"

using qvr::test::read_whole;
using qvr::test::TempTree;

namespace {

using RenameFunction = qvr::RenameResult (*)(const std::string&, const std::string&);

struct Way {
    const char* name;
    RenameFunction rename;
};

class Rename : public ::testing::TestWithParam<Way> {
protected:
    qvr::RenameResult rename(const std::string& from, const std::string& to)
    {
        return GetParam().rename(tree_.path(from), tree_.path(to));
    }
    bool exists(const std::string& relative) const
    {
        struct stat st {};
        return lstat(tree_.path(relative).c_str(), &st) == 0;
    }
    std::string link_target(const std::string& relative) const
    {
        char target[256] = {};
        const ssize_t size = readlink(tree_.path(relative).c_str(), target, sizeof target - 1);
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

TEST_P(Rename, RefusesADanglingSymbolicLinkAndLeavesItPointingWhereItDid)
{
    tree_.file("misnamed.zip", "the archive");
    tree_.symlink("nowhere/at/all", "release.zip");
    const qvr::RenameResult result = rename("misnamed.zip", "release.zip");
    EXPECT_EQ(result.error, "file exists");
    EXPECT_EQ(read_whole(tree_.path("misnamed.zip")), "the archive");
    EXPECT_EQ(link_target("release.zip"), "nowhere/at/all");
    EXPECT_FALSE(exists("nowhere"));
}

TEST_P(Rename, SaysWhyWhenTheFileIsMissing)
{
    const qvr::RenameResult result = rename("absent.zip", "release.zip");
    EXPECT_EQ(result.error, "no such file or directory");
    EXPECT_FALSE(exists("release.zip"));
}

INSTANTIATE_TEST_SUITE_P(Ways, Rename,
                         ::testing::Values(Way{"NoReplace", qvr::rename_no_replace},
                                           Way{"ByLink", qvr::rename_by_link}),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

} // namespace
