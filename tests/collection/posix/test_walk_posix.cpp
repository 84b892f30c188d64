// The walk on what only POSIX systems have: FIFOs, sockets, and trees
// deeper than PATH_MAX walked under a tight descriptor limit.

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "collection/walk_fixture.hpp"

namespace qvr::test {
namespace {

TEST_P(Walk, NeverOpensFifosOrSocketsUnderAFolder)
{
    // Opening the FIFO for reading would block for ever: no writer comes.
    tree_.fifo("pipe");
    const std::string socket_path = tree_.path("socket");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    socket_path.copy(address.sun_path, socket_path.size());
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    tree_.file("readme");
    EXPECT_EQ(walk_root(), (Files{"readme"}));
    EXPECT_TRUE(result_.errors.empty());
    close(sock);
}

// What the user names is read as identify reads it; the walk itself opens
// nothing, so listing a FIFO waits for no writer.
TEST_P(Walk, AFifoOrDeviceGivenAsAPathIsListedToBeReadAsNamed)
{
    tree_.fifo("pipe");
    const std::vector<std::string> paths{tree_.path("pipe"), "/dev/null", tree_.path("pipe")};
    result_ = qvr::walk_paths(paths, jobs());
    ASSERT_EQ(result_.files.size(), 2U) << "the FIFO named twice is one file";
    EXPECT_EQ(result_.files[0], tree_.path("pipe"));
    EXPECT_EQ(result_.files[1], "/dev/null");
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(result_.files.listed(i).read_as, qvr::ReadAs::named) << result_.files[i];
    EXPECT_TRUE(result_.errors.empty());
}

// A chain of folders `depth` levels deep, made through descriptors since
// its paths are longer than the system takes; a file at every 250th level.
void make_deep_tree(const std::string& root, int depth)
{
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int level = 1; level <= depth; ++level) {
        ASSERT_EQ(mkdirat(fd, "folder", 0755), 0) << "level " << level;
        const int next = openat(fd, "folder", O_RDONLY | O_DIRECTORY);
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

TEST_P(Walk, WalksATreeAThousandLevelsDeepWithAFewDescriptors)
{
    make_deep_tree(tree_.root(), 1000);
    ASSERT_GT(deep_path(1000).size(), 4096U) << "the tree should be deeper than PATH_MAX";

    // A walk that kept a descriptor per level would run out at once.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(highest_open_descriptor()) + 4;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    const Files files = walk_root();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);

    EXPECT_EQ(files, (Files{deep_path(250), deep_path(500), deep_path(750), deep_path(1000)}));
    for (const qvr::WalkError& error : result_.errors)
        ADD_FAILURE() << error.path.substr(0, 80) << "...: " << error.message;
}

} // namespace
} // namespace qvr::test
