// Files dropped on the program in Explorer: full paths in UTF-16, in folders
// named beyond ASCII, reach identify through the UTF-8 arguments, and their
// report shows each path as Explorer gave it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/entry.hpp"
#include "app/utf8_arguments.hpp"
#include "reports/output.hpp"
#include "support/cli_files.hpp"
#include "support/cli_run.hpp"
#include "system/wide_text.hpp"

namespace qvr::test {
namespace {

TEST(DroppedFilesOnWindows, UnicodePathsFromExplorerAreIdentified)
{
    TempTree tree;
    tree.folder("\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0");
    const std::string deep =
        put_file(tree, "\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0/\xf0\x9f\x8e\xae J\xc3\xb6rg.z64", build_image({}));
    ImageRecipe swapped;
    swapped.order = Order::byte_swapped;
    const std::string plain = put_file(tree, "plain.v64", build_image(swapped));
    const std::vector<std::u16string> wide{u"C:\\Program Files\\qvrinfo\\qvrinfo.exe", system::utf8_to_utf16(deep),
                                           system::utf8_to_utf16(plain)};
    Utf8Arguments arguments(wide);
    StringOutput out;
    StringOutput err;
    const CommandLineResult result =
        run_arguments(std::span<char* const>(arguments.argv(), static_cast<std::size_t>(arguments.argc())), out, err);

    EXPECT_TRUE(result.started_for_dropped_files);
    EXPECT_EQ(err.text(), "");
    const std::vector<std::string> lines = lines_of(out.text());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "File        : " + deep);
    EXPECT_NE(out.text().find("File        : " + plain), std::string::npos) << out.text();
    EXPECT_NE(out.text().find("Byte order  : byte-swapped"), std::string::npos) << out.text();
    EXPECT_NE(out.text().find("Verdict     : intact"), std::string::npos) << out.text();
}

} // namespace
} // namespace qvr::test
