// Renaming in a folder deeper than PATH_MAX, by both the system's
// no-replace rename and the link-then-unlink fallback.

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "collection/rename_fixture.hpp"
#include "system/posix/long_path.hpp"

namespace qvr::test {
namespace {

// A folder `depth` levels down, made through descriptors since its path is
// longer than the system takes, holding one file; returns the folder's path.
std::string make_deep_folder(const std::string& root, int depth, const char* file)
{
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    std::string path = root;
    for (int level = 0; level < depth && fd >= 0; ++level) {
        mkdirat(fd, "folder", 0755);
        const int next = openat(fd, "folder", O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
        path += "/folder";
    }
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
    const int fd = qvr::system::open_long_path(folder, O_RDONLY | O_DIRECTORY);
    struct stat st {};
    const bool found = fd >= 0 && fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    close(fd);
    return found;
}

TEST_P(Rename, RenamesInAFolderDeeperThanThePathLimit)
{
    const std::string folder = make_deep_folder(tree_.root(), 1000, "misnamed.zip");
    ASSERT_GT(folder.size(), 4096U) << "the folder should be deeper than PATH_MAX";
    const qvr::RenameResult result = GetParam().rename(folder + "/misnamed.zip", folder + "/release.zip");
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_FALSE(deep_exists(folder, "misnamed.zip"));
    EXPECT_TRUE(deep_exists(folder, "release.zip"));
}

} // namespace
} // namespace qvr::test
