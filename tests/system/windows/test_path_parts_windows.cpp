// A path's parts on Windows: "\" and "/" both separate, and a drive's ":"
// ends its part, so that a renamed archive stays in its own folder.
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

TEST(PathParts, BothSlashesAndTheDriveColonSeparate)
{
    const std::vector<Split> cases{
        {"C:\\games\\a.zip", "C:\\games\\", "a.zip"},
        {"games/a.zip", "games/", "a.zip"},
        {"C:\\games/mixed\\a.zip", "C:\\games/mixed\\", "a.zip"},
        {"\\\\server\\share\\a.zip", "\\\\server\\share\\", "a.zip"},
        {"C:a.zip", "C:", "a.zip"},
        {"a.zip", "", "a.zip"},
    };
    for (const Split& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folder_part(c.path), c.folder);
        EXPECT_EQ(last_path_part(c.path), c.last);
    }
    EXPECT_EQ(native_separator(), '\\');
}

} // namespace
} // namespace qvr::system
