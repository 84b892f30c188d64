// The words for a system error: one table, so that the reader, the walk
// and the rename word the same error alike, on every platform.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "system/error_words.hpp"

namespace qvr::system {
namespace {

TEST(ErrorWords, TheCommonErrorsReadTheSameEverywhere)
{
    struct Case {
        int errno_value;
        const char* words;
    };
    const Case cases[] = {
        {ENOENT, "no such file or directory"},
        // A path through a file: Windows finds no such path, so POSIX says so too.
        {ENOTDIR, "no such file or directory"},
        {EISDIR, "is a directory"},
        {EACCES, "permission denied"},
        {EPERM, "permission denied"},
        {EEXIST, "file exists"},
        {ELOOP, "too many levels of symbolic links"},
        {ENAMETOOLONG, "file name too long"},
        {EIO, "input/output error"},
        {ENOSPC, "no space left on device"},
        {EXDEV, "invalid cross-device link"},
        {EBADF, "bad file descriptor"},
        {EROFS, "read-only file system"},
        {ENOMEM, "cannot allocate memory"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(error_words(c.errno_value), c.words) << "errno " << c.errno_value;
}

TEST(ErrorWords, AnyOtherErrorFollowsAFileNameInLowerCase)
{
    for (int value = 1; value < 140; ++value) {
        const std::string words = error_words(value);
        ASSERT_FALSE(words.empty()) << "errno " << value;
        EXPECT_FALSE(words[0] >= 'A' && words[0] <= 'Z') << "errno " << value << ": " << words;
    }
}

} // namespace
} // namespace qvr::system
