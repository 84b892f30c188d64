// File paths shown on POSIX: a backslash may be part of a name, so it is
// doubled as in any text, and a name made to look like an escape reads back.
#include <gtest/gtest.h>

#include "system/escape.hpp"

namespace qvr::system {
namespace {

TEST(EscapePath, ABackslashInANameIsDoubled)
{
    EXPECT_EQ(escape_path("games/back\\slash.z64"), "games/back\\\\slash.z64");
    EXPECT_EQ(escape_path("games/\\x1B.z64"), "games/\\\\x1B.z64");
    EXPECT_EQ(escape_path("games/\x1b[2J.z64"), "games/\\x1B[2J.z64");
}

} // namespace
} // namespace qvr::system
