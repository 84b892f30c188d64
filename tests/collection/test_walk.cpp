// The walk of a collection: which files it lists, in what order, what it
// passes over and what it reports, on trees the tests make.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "collection/walk_fixture.hpp"
#include "support/platform.hpp"

namespace qvr::test {
namespace {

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
    EXPECT_EQ(walk_files({tree_.path("two/z"), tree_.path("one"), tree_.path("two"), tree_.path("one")}),
              (Files{"two/z", "one/x", "two/y"}));
    EXPECT_EQ(walk_files({tree_.path("two"), tree_.path("two/z")}), (Files{"two/y", "two/z"}));
    EXPECT_TRUE(result_.errors.empty());
}

// The sizes are what a file is held to when it is read.
TEST_F(Walk, ListsEachRegularFileWithTheSizeItHas)
{
    tree_.file("a", "four");
    tree_.file("b");
    tree_.folder("c");
    tree_.file("c/d", "twelve bytes");
    EXPECT_EQ(walk_files({tree_.path("a"), tree_.path("c"), tree_.path("b")}), (Files{"a", "c/d", "b"}));
    const std::uint64_t sizes[] = {4, 12, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(result_.files.listed(i).size, sizes[i]) << result_.files[i];
        EXPECT_EQ(result_.files.listed(i).read_as, qvr::ReadAs::regular) << result_.files[i];
    }
}

// A scan reads the files as the walk lists them: the walk tells what it
// has listed before each path given and each folder it lists, and stops
// when told to.
TEST_F(Walk, TellsWhatItListedBeforeEachFolderAndStopsWhenTold)
{
    tree_.file("a");
    tree_.folder("b");
    tree_.file("b/c");
    tree_.folder("b/d");
    tree_.file("b/d/e");
    tree_.file("f");
    const std::string root = tree_.root();
    std::vector<std::size_t> seen;
    const qvr::WalkResult whole = qvr::walk_paths(std::vector<std::string>{root}, [&](const qvr::PathList& listed) {
        seen.push_back(listed.size());
        return true;
    });
    ASSERT_EQ(whole.files.size(), 4U);
    // Before the path given, before its folder, before b (a listed), before
    // b/d (b/c too), and at the end.
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 0, 1, 2, 4}));

    const qvr::WalkResult stopped =
        qvr::walk_paths(std::vector<std::string>{root}, [](const qvr::PathList& listed) { return listed.size() < 2; });
    ASSERT_EQ(stopped.files.size(), 2U) << "nothing is listed once the walk is told to stop";
    EXPECT_EQ(stopped.files[1], whole.files[1]);
}

// "-" is standard input, which holds one file, whatever file is called "-".
TEST_F(Walk, ListsStandardInputOnceForEveryDash)
{
    tree_.file("x");
    result_ = qvr::walk_paths(std::vector<std::string>{"-", tree_.path("x"), "-"});
    ASSERT_EQ(result_.files.size(), 2U);
    EXPECT_EQ(result_.files[0], "-");
    EXPECT_EQ(result_.files.listed(0).read_as, qvr::ReadAs::named);
    EXPECT_EQ(result_.files[1], tree_.path("x"));
    EXPECT_TRUE(result_.errors.empty());
}

TEST_F(Walk, AnEmptyFolderIsAnEmptyCollection)
{
    EXPECT_TRUE(walk_root().empty());
    EXPECT_TRUE(result_.errors.empty());
}

TEST_F(Walk, PassesOverSymbolicLinksUnderAFolderLoopsIncluded)
{
    QVR_SKIP_WITHOUT(symbolic_links);
    tree_.folder("games");
    tree_.file("games/real.z64");
    tree_.symlink("..", "games/loop");
    tree_.symlink("real.z64", "games/alias.z64");
    tree_.symlink("nowhere", "games/dangling");
    EXPECT_EQ(walk_root(), (Files{"games/real.z64"}));
    EXPECT_TRUE(result_.errors.empty());
}

TEST_F(Walk, FollowsASymbolicLinkGivenAsAPath)
{
    QVR_SKIP_WITHOUT(symbolic_links);
    tree_.folder("games");
    tree_.file("games/real.z64");
    tree_.symlink("games", "to-folder");
    tree_.symlink("games/real.z64", "to-file");
    EXPECT_EQ(walk_files({tree_.path("to-folder"), tree_.path("to-file")}), (Files{"to-folder/real.z64"}));
    // The file was reached twice, through the folder and as itself.
    EXPECT_EQ(walk_files({tree_.path("to-file")}), (Files{"to-file"}));
    EXPECT_TRUE(result_.errors.empty());
}

TEST_F(Walk, KeepsNamesWithEscapeBytesAndInvalidUtf8AsRawBytes)
{
    QVR_SKIP_WITHOUT(byte_names);
    const std::string escape = "\x1b[2Jclear.z64";
    const std::string invalid = "bad\xff\xfe\xc3.v64";
    tree_.file(escape);
    tree_.file(invalid);
    EXPECT_EQ(walk_root(), (Files{escape, invalid})); // 0x1b sorts before "b"
}

TEST_F(Walk, ReportsAMissingPathAndGoesOn)
{
    tree_.file("present");
    EXPECT_EQ(walk_files({tree_.path("present"), tree_.path("absent"), tree_.path("present2")}), (Files{"present"}));
    ASSERT_EQ(result_.errors.size(), 2U);
    EXPECT_EQ(result_.errors[0].path, tree_.path("absent"));
    EXPECT_EQ(result_.errors[0].message, "no such file or directory");
    EXPECT_EQ(result_.errors[0].files_before, 1U);
    EXPECT_EQ(result_.errors[1].path, tree_.path("present2"));
}

TEST_F(Walk, APathThroughAFileIsNotFound)
{
    tree_.file("present");
    EXPECT_EQ(walk_files({tree_.path("present/inside")}), Files{});
    ASSERT_EQ(result_.errors.size(), 1U);
    // The words the image reader gives for the same path.
    EXPECT_EQ(result_.errors[0].message, "no such file or directory");
}

TEST_F(Walk, ReportsAnUnreadableFolderAndWalksItsSiblings)
{
    QVR_SKIP_WITHOUT(unreadable_files);
    tree_.file("a");
    tree_.folder("locked");
    tree_.file("locked/hidden");
    tree_.file("z");
    std::filesystem::permissions(file_path(tree_.path("locked")), std::filesystem::perms::none);
    EXPECT_EQ(walk_root(), (Files{"a", "z"}));
    ASSERT_EQ(result_.errors.size(), 1U);
    EXPECT_EQ(result_.errors[0].path, tree_.path("locked"));
    EXPECT_EQ(result_.errors[0].message, "permission denied");
    EXPECT_EQ(result_.errors[0].files_before, 1U);
}

} // namespace
} // namespace qvr::test
