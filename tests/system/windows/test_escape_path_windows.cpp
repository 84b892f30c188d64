// File paths shown on Windows: the backslash is a separator, never part of a
// name, so a dropped file's path reads as Explorer gives it; control bytes
// and lone surrogates are still escaped.
#include <gtest/gtest.h>

#include "system/escape.hpp"

namespace qvr::system {
namespace {

TEST(EscapePath, BackslashesSeparateAndStayAsTheyAre)
{
    EXPECT_EQ(escape_path("C:\\Users\\J\xc3\xb6rg\\game.z64"), "C:\\Users\\J\xc3\xb6rg\\game.z64");
    EXPECT_EQ(escape_path("\\\\server\\share\\a.zip"), "\\\\server\\share\\a.zip");
    EXPECT_EQ(escape_path("C:\\games\\x\xed\xa0\x80.z64"), "C:\\games\\x\\xED\\xA0\\x80.z64");
    EXPECT_EQ(escape_path("C:\\games\\\x1b[2J.z64"), "C:\\games\\\\x1B[2J.z64");
    // Texts that are no paths keep the unambiguous form.
    EXPECT_EQ(escape_text("a\\b"), "a\\\\b");
}

} // namespace
} // namespace qvr::system
