// The scan's report on Windows shows each path with its backslashes as
// they are, as the folder tree gives them.
#include <gtest/gtest.h>

#include <string>

#include "support/cli_files.hpp"
#include "support/cli_run.hpp"

namespace qvr::test {
namespace {

TEST(ScanOnWindows, PathsKeepTheirBackslashes)
{
    TempTree tree;
    tree.folder("sub");
    const std::string image = put_file(tree, "sub/game.z64", build_image({}));
    const CliRun run = run_cli({"scan", tree.root()});
    EXPECT_NE(run.out.find("  intact             " + image + "\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\\\\"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

} // namespace
} // namespace qvr::test
