// A path's parts on POSIX: only "/" separates them; a backslash or colon is
// part of a name.
#include <gtest/gtest.h>

#include <vector>

#include "system/path_parts.hpp"

namespace qvr::system {
namespace {

struct Split {
    const char* path;
    const char* folder;
    const char* last;
};

TEST(PathParts, OnlySlashesSeparate)
{
    const std::vector<Split> cases{
        {"games/a.zip", "games/", "a.zip"}, {"/srv/games/a.zip", "/srv/games/", "a.zip"}, {"a.zip", "", "a.zip"},
        {"games/", "games/", ""},           {"back\\slash.zip", "", "back\\slash.zip"},   {"C:a.zip", "", "C:a.zip"},
    };
    for (const Split& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folder_part(c.path), c.folder);
        EXPECT_EQ(last_path_part(c.path), c.last);
    }
    EXPECT_EQ(native_separator(), '/');
}

} // namespace
} // namespace qvr::system
