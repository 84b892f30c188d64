// The scan's text report over a collection made on disk: every section in
// its order with its lines, names escaped, the summary last, and the
// renames done listed with the archive under its new name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/scan.hpp"
#include "records/catalogue.hpp"
#include "reports/scan_text.hpp"
#include "support/collection_fixture.hpp"

namespace {

using qvr::test::TempTree;

// The missing releases' lines, from the catalogue entry `first` on.
std::string missing_lines(std::size_t first)
{
    std::string lines;
    // The start is a position in the catalogue and not a release number.
    for (std::size_t i = first; i < qvr::releases.size(); ++i) {
        std::string number = std::to_string(qvr::releases[i].relnum);
        // The number is padded to four places, so 572 gives "   572  NBA Jam 2000 [PAL]" with the
        // two blanks of the margin. A number of more than four digits would make the unsigned
        // subtraction wrap around.
        lines +=
            "  " + std::string(4 - number.size(), ' ') + number + "  " + std::string(qvr::releases[i].cardname) + "\n";
    }
    return lines;
}

class ScanText : public ::testing::Test {
protected:
    // Every test makes the collection afresh in its own tree, so the test that renames archives on
    // disk does not affect the others.
    void SetUp() override { qvr::test::make_collection(tree_); }

    // Scans the fixture's tree and returns the report as text. With rename set, the scan also
    // changes the archives' names on disk.
    std::string text(unsigned jobs, bool rename = false)
    {
        const std::vector<std::string> paths{tree_.root()};
        return qvr::scan_report_text(qvr::scan_collection(paths, {.jobs = jobs, .rename = rename}));
    }

    // The expected text with "@" as the tree's root and "#" as the lines
    // of the missing releases from catalogue entry first_missing on.
    std::string fill(std::string text, std::size_t first_missing = 0) const
    {
        // The search goes on one character behind the start of the text just put in, so it passes
        // over the inserted root, which must not contain an "@" itself.
        for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1))
            text.replace(at, 1, tree_.root());
        // Replaced once and after the roots, so the catalogue names put in here are not searched
        // for "@". Text without a "#" is left as it is.
        if (const std::size_t at = text.find('#'); at != std::string::npos)
            text.replace(at, 1, missing_lines(first_missing));
        return text;
    }

    TempTree tree_;
};

TEST_F(ScanText, ListsEachSectionInTurnWithTheSummaryLast)
{
    // The summary follows from the sections: 4 modified, 1 that cannot be checked and 2 unknown
    // make 7 images. The 2 images of release 572 make the one duplicate, and 53 - 4 leaves 49
    // missing. The escape byte in a file name has to appear as the four characters \x1B.
    const std::string expected =
        "Releases had (4):\n"
        "   572  NBA Jam 2000 [PAL]\n"
        "        modified           @/a/Nil-nj2k.zip (nj2k.z64)\n"
        "        modified           @/a/nba copy.zip (NBA Jam.z64)\n"
        "   573  A Bugs Life [PAL]\n"
        "        modified           @/b/bugs.v64\n"
        "   574  Knife Edge: Nose Gunner [JAP]\n"
        "        cannot be checked  @/b/edge-short.z64\n"
        "   578  Robot Ponkottsu 64: Caramel of the 7 Seas [JAP]\n"
        "        modified           @/b/robot.zip (robot.n64)\n"
        "\n"
        "Missing releases (49):\n"
        "#"
        "\n"
        "Renamed archives (2):\n"
        "  @/a/nba copy.zip  released as Nil-nj2k.zip\n"
        "  @/b/robot.zip  released as Mnc-rp64.zip\n"
        "\n"
        "Images not in the catalogue (2):\n"
        "  intact             @/c/homebrew.z64\n"
        "  intact             @/esc\\x1B[31m.z64\n"
        "\n"
        "Files that could not be read (1):\n"
        "  @/c/broken.zip: damaged archive: truncated\n"
        "\n"
        "Summary: files 10, images 7, have 4, intact 0, missing 49,\n"
        "         duplicates 1, renamed 2, modified 4, unknown 2, errors 1\n";
    // The four releases had are the first four of the catalogue, since 575 to 577 are gaps, so the
    // missing ones start at entry 4.
    EXPECT_EQ(text(3), fill(expected, 4));
    // The number of jobs must not change the order or content of the report.
    EXPECT_EQ(text(1), text(8));
}

TEST_F(ScanText, ListsTheRenamesDoneAndShowsTheArchiveUnderItsNewName)
{
    const std::string report = text(2, true);
    // The expected piece spans several sections, so it also fixes their order. The archive in a
    // keeps its name because Nil-nj2k.zip already exists beside it, while the one in b can be
    // renamed.
    EXPECT_NE(report.find(fill("Renamed archives (1):\n"
                               "  @/a/nba copy.zip  released as Nil-nj2k.zip\n"
                               "\n"
                               "Archives given their release names (1):\n"
                               "  @/b/robot.zip -> @/b/Mnc-rp64.zip\n"
                               "\n"
                               "Renames refused (1):\n"
                               "  @/a/nba copy.zip -> @/a/Nil-nj2k.zip: file exists\n"
                               "\n"
                               "Images not in the catalogue")),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(fill("        modified           @/b/Mnc-rp64.zip (robot.n64)\n")), std::string::npos);
    // The count falls from 2 to 1 because robot.zip now has its release name and only the refused
    // archive still differs.
    EXPECT_NE(report.find("duplicates 1, renamed 1,"), std::string::npos);
}

TEST(ScanTextRenamed, ListsAnArchiveOfSeveralReleasesOnceWithEachZipName)
{
    TempTree tree;
    using qvr::test::release_image;
    // Two images of the first release and one of the second share an archive, so the line for it
    // must name Nil-nj2k.zip once and not twice.
    qvr::test::write_bytes(tree, "both.zip",
                           qvr::test::build_zip({{.name = "a.z64", .data = release_image(0)},
                                                 {.name = "a2.z64", .data = release_image(0)},
                                                 {.name = "b.z64", .data = release_image(1)}}));
    qvr::test::write_bytes(tree, "other.zip", qvr::test::zip_of("a.z64", release_image(0)));
    const std::vector<std::string> paths{tree.root()};
    const std::string report = qvr::scan_report_text(qvr::scan_collection(paths, {.jobs = 2}));
    const std::string both = "  " + tree.path("both.zip") + "  released as Nil-nj2k.zip, Inc-bugs.zip\n";
    const std::string other = "  " + tree.path("other.zip") + "  released as Nil-nj2k.zip\n";
    const std::string section = "Renamed archives (2):\n" + both + other + "\n";
    EXPECT_NE(report.find(section), std::string::npos) << report;
    // The first release is present three times over the two archives and still counts as one
    // duplicate.
    EXPECT_NE(report.find("duplicates 1, renamed 2,"), std::string::npos) << "as many archives as lines";
}

// One rule for empty sections: left out, with the count in the summary.
TEST(ScanTextEmpty, AnEmptyCollectionListsEveryReleaseMissingAndNoEmptySection)
{
    TempTree tree;
    const std::vector<std::string> paths{tree.root()};
    const std::string report = qvr::scan_report_text(qvr::scan_collection(paths, {}));
    // The whole text is compared, so a heading printed for any empty section would make this fail.
    EXPECT_EQ(report, "Missing releases (53):\n" + missing_lines(0) +
                          "\n"
                          "Summary: files 0, images 0, have 0, intact 0, missing 53,\n"
                          "         duplicates 0, renamed 0, modified 0, unknown 0, errors 0\n");
}

// A refused rename is in the report, in a section of its own with the
// reason, and counted among the errors.
TEST(ScanTextRefusal, ListsEachRefusalWithBothNamesEscapedAndTheReason)
{
    // The third field is the reason for a refusal. An empty one marks a rename that was done, so
    // this list holds one of each.
    std::vector<qvr::ArchiveRename> renames = {
        {"dir/a\x1b.zip", "dir/Nil-nj2k.zip", "file exists"},
        {"dir/b.zip", "dir/Inc-bugs.zip", ""},
    };
    // An empty walk and no images leave the renames as the only source of the counts. The vector
    // is moved in and must not be read afterwards.
    const qvr::ScanReport report = qvr::build_scan_report(qvr::WalkResult{}, {}, std::move(renames));
    EXPECT_EQ(report.counts.errors, 1U);
    // One refused rename is enough to turn the exit status of the scan into 2.
    EXPECT_EQ(qvr::system::status_code(qvr::scan_exit_status(report)), 2);
    const std::string text = qvr::scan_report_text(report);
    EXPECT_NE(text.find("Archives given their release names (1):\n"
                        "  dir/b.zip -> dir/Inc-bugs.zip\n"
                        "\n"
                        "Renames refused (1):\n"
                        "  dir/a\\x1B.zip -> dir/Nil-nj2k.zip: file exists\n"
                        "\n"
                        "Summary:"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("unknown 0, errors 1\n"), std::string::npos) << text;
}

} // namespace
