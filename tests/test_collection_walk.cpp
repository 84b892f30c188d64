// The walk of a collection: which files it lists, in what order, what it
// passes over and what it reports, on trees the tests make.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "collection/walk.hpp"
#include "support/temp_tree.hpp"

using qvr::test::TempTree;

namespace {

// Walks small trees with walk_paths and compares the files listed and the errors reported. The
// fixture keeps the whole result of the latest walk, so a test calls walk_files or walk_root first
// and then looks at result_.errors. Files are compared relative to the tree's root, but errors
// keep their full paths. The last test builds a chain of folders deeper than PATH_MAX and walks it
// with hardly any descriptors left.
class Walk : public ::testing::Test {
protected:
    // The files listed, relative to the tree's root.
    std::vector<std::string> walk_files(const std::vector<std::string>& paths)
    {
        // Each walk replaces result_, so the errors found there belong to the latest call.
        result_ = qvr::walk_paths(paths);
        std::vector<std::string> files;
        for (std::size_t i = 0; i < result_.files.size(); ++i) {
            std::string path(result_.files[i]);
            // rfind from position 0 can match only at the start, which makes this a prefix test.
            // It guards the substr below, which cuts off the root and its slash.
            EXPECT_EQ(path.rfind(tree_.root() + "/", 0), 0U) << path;
            files.push_back(path.substr(tree_.root().size() + 1));
        }
        return files;
    }
    std::vector<std::string> walk_root() { return walk_files({tree_.root()}); }

    TempTree tree_;
    qvr::WalkResult result_;
};

using Files = std::vector<std::string>;

TEST_F(Walk, ListsNestedFilesByNameBytesWithEachFolderAtItsPlace)
{
    tree_.file("b.txt");
    tree_.file("A.bin");
    tree_.folder("a");
    tree_.file("a/z.bin");
    tree_.folder("a/sub");
    tree_.file("a/sub/x");
    tree_.file("a-"); // '-' sorts before '/', so a sort of whole paths would put it before a/
    tree_.folder("empty");
    tree_.file("\xc3\xa9t\xc3\xa9"); // bytes above 0x7f sort after ASCII
    // The contents of a/ appear where the name "a" sorts, between "A.bin" and "a-", and within it
    // sub comes before z.bin. The empty folder adds neither a file nor an error.
    EXPECT_EQ(walk_root(), (Files{"A.bin", "a/sub/x", "a/z.bin", "a-", "b.txt", "\xc3\xa9t\xc3\xa9"}));
    EXPECT_TRUE(result_.errors.empty());
}

TEST_F(Walk, KeepsThePathsInTheOrderGivenAndListsAFileReachedTwiceOnce)
{
    tree_.folder("one");
    tree_.file("one/x");
    tree_.folder("two");
    tree_.file("two/y");
    tree_.file("two/z");
    // The first mention decides a file's place: two/z leads, the later walk of two adds only
    // two/y, and the second one adds nothing.
    EXPECT_EQ(walk_files({tree_.path("two/z"), tree_.path("one"), tree_.path("two"), tree_.path("one")}),
              (Files{"two/z", "one/x", "two/y"}));
    // With the folder first, two/z takes its place inside it, and naming it again changes nothing.
    EXPECT_EQ(walk_files({tree_.path("two"), tree_.path("two/z")}), (Files{"two/y", "two/z"}));
    EXPECT_TRUE(result_.errors.empty());
}

TEST_F(Walk, AnEmptyFolderIsAnEmptyCollection)
{
    EXPECT_TRUE(walk_root().empty());
    EXPECT_TRUE(result_.errors.empty());
}

TEST_F(Walk, PassesOverSymbolicLinksUnderAFolderLoopsIncluded)
{
    tree_.folder("games");
    tree_.file("games/real.z64");
    // This link leads back to the root, so a walk that followed it would come round to games
    // again.
    tree_.symlink("..", "games/loop");
    tree_.symlink("real.z64", "games/alias.z64");
    tree_.symlink("nowhere", "games/dangling");
    EXPECT_EQ(walk_root(), (Files{"games/real.z64"}));
    EXPECT_TRUE(result_.errors.empty());
}

TEST_F(Walk, FollowsASymbolicLinkGivenAsAPath)
{
    tree_.folder("games");
    tree_.file("games/real.z64");
    tree_.symlink("games", "to-folder");
    tree_.symlink("games/real.z64", "to-file");
    // The listed path keeps the link's name, to-folder, not that of its target. The second path
    // shares no text with the first, so the repeat can be noticed only by the file's identity.
    EXPECT_EQ(walk_files({tree_.path("to-folder"), tree_.path("to-file")}), (Files{"to-folder/real.z64"}));
    // The file was reached twice, through the folder and as itself.
    EXPECT_EQ(walk_files({tree_.path("to-file")}), (Files{"to-file"}));
    EXPECT_TRUE(result_.errors.empty());
}

TEST_F(Walk, NeverOpensFifosOrSocketsUnderAFolder)
{
    // Opening the FIFO for reading would block for ever: no writer comes.
    tree_.fifo("pipe");
    const std::string socket_path = tree_.path("socket");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for a NUL: copy writes none, and the zeroed address supplies it.
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    socket_path.copy(address.sun_path, socket_path.size());
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    // bind is what creates the socket's entry in the folder.
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    tree_.file("readme");
    EXPECT_EQ(walk_root(), (Files{"readme"}));
    EXPECT_TRUE(result_.errors.empty());
    close(sock);
}

// Under a folder a FIFO is passed over silently, but one the user names has to be reported. A walk
// that opened it to read would hang here instead of failing.
TEST_F(Walk, AFifoGivenAsAPathIsAnErrorNotARead)
{
    tree_.fifo("pipe");
    EXPECT_TRUE(walk_files({tree_.path("pipe")}).empty());
    ASSERT_EQ(result_.errors.size(), 1U);
    EXPECT_EQ(result_.errors[0].path, tree_.path("pipe"));
    EXPECT_EQ(result_.errors[0].message, "not a regular file or folder");
}

TEST_F(Walk, KeepsNamesWithEscapeBytesAndInvalidUtf8AsRawBytes)
{
    const std::string escape = "\x1b[2Jclear.z64";
    const std::string invalid = "bad\xff\xfe\xc3.v64";
    tree_.file(escape);
    tree_.file(invalid);
    // The names come back byte for byte; escaping them for display is not the walk's task.
    EXPECT_EQ(walk_root(), (Files{escape, invalid})); // 0x1b sorts before "b"
}

TEST_F(Walk, ReportsAMissingPathAndGoesOn)
{
    tree_.file("present");
    EXPECT_EQ(walk_files({tree_.path("present"), tree_.path("absent"), tree_.path("present2")}), (Files{"present"}));
    ASSERT_EQ(result_.errors.size(), 2U);
    EXPECT_EQ(result_.errors[0].path, tree_.path("absent"));
    EXPECT_EQ(result_.errors[0].message, "no such file or directory");
    // files_before places the error among the files: one file, present, had been listed when
    // absent was reached.
    EXPECT_EQ(result_.errors[0].files_before, 1U);
    EXPECT_EQ(result_.errors[1].path, tree_.path("present2"));
}

TEST_F(Walk, ReportsAnUnreadableFolderAndWalksItsSiblings)
{
    // Root ignores permission bits, so the chmod below would not lock the folder.
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, which reads any folder: permission cannot be taken away";
    tree_.file("a");
    tree_.folder("locked");
    tree_.file("locked/hidden");
    tree_.file("z");
    ASSERT_EQ(chmod(tree_.path("locked").c_str(), 0), 0);
    EXPECT_EQ(walk_root(), (Files{"a", "z"}));
    ASSERT_EQ(result_.errors.size(), 1U);
    EXPECT_EQ(result_.errors[0].path, tree_.path("locked"));
    EXPECT_EQ(result_.errors[0].message, "permission denied");
    // Only a was listed before the locked folder; z comes after the error, which shows that the
    // walk went on.
    EXPECT_EQ(result_.errors[0].files_before, 1U);
}

// A chain of folders `depth` levels deep, made through descriptors since
// its paths are longer than the system takes; a file at every 250th level.
void make_deep_tree(const std::string& root, int depth)
{
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int level = 1; level <= depth; ++level) {
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_EQ(mkdirat(fd, "folder", 0755), 0) << "level " << level;
        const int next = openat(fd, "folder", O_RDONLY | O_DIRECTORY);
        // The parent is closed as soon as its child is open, so one folder descriptor is held
        // between levels.
        close(fd);
        ASSERT_GE(next, 0);
        fd = next;
        if (level % 250 == 0) {
            const int file = openat(fd, "file", O_WRONLY | O_CREAT, 0644);
            ASSERT_GE(file, 0);
            close(file);
        }
    }
    close(fd);
}

// Gives the path, relative to the root, of the file that make_deep_tree puts at a level. Level 2
// gives "folder/folder/file", so the folder and file names must match in both functions.
std::string deep_path(int level)
{
    std::string path;
    for (int i = 0; i < level; ++i)
        path += "folder/";
    return path + "file";
}

// The highest descriptor this process has open.
int highest_open_descriptor()
{
    int highest = -1;
    for (int fd = 0; fd < 4096; ++fd)
        if (fcntl(fd, F_GETFD) != -1)
            highest = fd;
    return highest;
}

TEST_F(Walk, WalksATreeAThousandLevelsDeepWithAFewDescriptors)
{
    make_deep_tree(tree_.root(), 1000);
    ASSERT_GT(deep_path(1000).size(), 4096U) << "the tree should be deeper than PATH_MAX";

    // A walk that kept a descriptor per level would run out at once.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    // The limit is one above the highest number allowed. If the highest open descriptor is 5, the
    // limit is 9 and the walk can use 6, 7 and 8, besides any gaps lower down.
    tight.rlim_cur = static_cast<rlim_t>(highest_open_descriptor()) + 4;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    const Files files = walk_root();
    // The old limit comes back before the results are checked, so that a failure there does not
    // leave later tests short of descriptors.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);

    // At level 250 the folder holds both "file" and "folder", and "file" sorts first, so the
    // shallower files come first.
    EXPECT_EQ(files, (Files{deep_path(250), deep_path(500), deep_path(750), deep_path(1000)}));
    // The paths can run to thousands of characters, so only the first 80 are shown.
    for (const qvr::WalkError& error : result_.errors)
        ADD_FAILURE() << error.path.substr(0, 80) << "...: " << error.message;
}

} // namespace
