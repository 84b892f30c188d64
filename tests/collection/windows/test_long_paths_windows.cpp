// Paths longer than MAX_PATH: a collection deep in folders is read, walked
// and renamed in like any other, by the extended-length form of its paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "collection/rename.hpp"
#include "collection/walk.hpp"
#include "images/identify.hpp"
#include "support/identify_helpers.hpp"
#include "support/image_builder.hpp"
#include "support/temp_tree.hpp"
#include "system/wide_text.hpp"

namespace qvr::test {
namespace {

std::wstring extended(const std::string& utf8_path)
{
    const std::u16string wide = system::utf8_to_utf16(utf8_path);
    return L"\\\\?\\" + std::wstring(wide.begin(), wide.end());
}

// Made by the Win32 calls themselves, in the extended form, so that the
// test does not hang on how the C++ library opens long paths.
void make_folder(const std::string& path) { ASSERT_TRUE(CreateDirectoryW(extended(path).c_str(), nullptr)) << path; }

// CREATE_NEW fails if the file is already there. A failed ASSERT leaves only this helper, so
// callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
void make_file(const std::string& path, const Bytes& bytes)
{
    HANDLE file = CreateFileW(extended(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // Closed before the check, so a failed write leaks no handle; with share mode 0, an open one
    // would also block later opens.
    CloseHandle(file);
    ASSERT_TRUE(wrote && written == bytes.size()) << path;
}

// True for a folder too, and false for whatever reason the attributes can't be read.
bool exists(const std::string& path) { return GetFileAttributesW(extended(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

class LongPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        deep_ = tree_.root();
        // Each level adds 58 characters, so six add 348 and pass MAX_PATH (260) however short the
        // root is. CreateDirectoryW makes one level at a time, hence parent before child.
        for (int level = 0; level < 6; ++level) {
            deep_ += "\\folder-" + std::string(50, static_cast<char>('a' + level));
            ASSERT_NO_FATAL_FAILURE(make_folder(deep_));
        }
        ASSERT_GT(deep_.size(), std::size_t{MAX_PATH});
    }

    TempTree tree_;
    // The deepest folder, kept without the prefix: the code under test gets ordinary paths.
    std::string deep_;
};

TEST_F(LongPaths, AnImageBeyondTheLimitIsIdentified)
{
    const std::string path = deep_ + "\\game.z64";
    ASSERT_NO_FATAL_FAILURE(make_file(path, build_image({})));
    images::WorkBuffer work;
    const images::FileReport report = images::identify_file(path, work);
    EXPECT_EQ(report.outcome, images::FileOutcome::images) << report.error;
    // The report must name the file as it was given, with no extended prefix.
    EXPECT_EQ(report.file, path);
    EXPECT_EQ(only_image(report).intact, true);
}

TEST_F(LongPaths, TheWalkListsFilesBeyondTheLimit)
{
    ASSERT_NO_FATAL_FAILURE(make_file(deep_ + "\\game.z64", build_image({})));
    const std::vector<std::string> paths{tree_.root()};
    const WalkResult result = walk_paths(paths);
    ASSERT_EQ(result.files.size(), 1U);
    EXPECT_EQ(result.files[0], deep_ + "\\game.z64");
    // Lists each error with its path, which a bare count would hide.
    for (const WalkError& error : result.errors)
        ADD_FAILURE() << error.path << ": " << error.message;
}

TEST_F(LongPaths, RenamesBeyondTheLimitNeverReplace)
{
    ASSERT_NO_FATAL_FAILURE(make_file(deep_ + "\\misnamed.zip", Bytes(10, 'm')));
    ASSERT_NO_FATAL_FAILURE(make_file(deep_ + "\\taken.zip", Bytes(10, 't')));
    EXPECT_EQ(rename_no_replace(deep_ + "\\misnamed.zip", deep_ + "\\taken.zip").error, "file exists");
    EXPECT_TRUE(exists(deep_ + "\\misnamed.zip"));
    // The same source now goes to a free name; an empty error means success.
    EXPECT_EQ(rename_no_replace(deep_ + "\\misnamed.zip", deep_ + "\\release.zip").error, "");
    EXPECT_FALSE(exists(deep_ + "\\misnamed.zip"));
    EXPECT_TRUE(exists(deep_ + "\\release.zip"));
}

} // namespace
} // namespace qvr::test
