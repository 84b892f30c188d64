// identify's text report: the facts of each image, the verdict, the card or
// "not in the catalogue", renamed archives, every bad input named on its own
// line, and the statuses.
#include <gtest/gtest.h>

#include <cstdio>

#include <functional>

#include "records/catalogue.hpp"
#include "reports/image_facts.hpp"
#include "support/cli_files.hpp"
#include "support/cli_run.hpp"
#include "support/platform.hpp"

namespace qvr::test {
namespace {

// Compares whole lines, so a longer line that merely begins with the wanted text does not pass, as
// a plain find would let it.
bool has_line(const std::string& text, const std::string& line)
{
    for (const std::string& row : lines_of(text))
        if (row == line)
            return true;
    return false;
}

// The status is 1 although the image is intact, because no release matches it. The whole output is
// compared, so a change to a label, its padding or the order of the lines shows up here.
TEST(CliIdentify, AnIntactImageOutsideTheCatalogueIsReportedInFull)
{
    TempTree tree;
    ImageRecipe recipe;
    recipe.title = "MY GAME";
    recipe.game_code = "NMYE";
    recipe.version = 2;
    const Bytes image = build_image(recipe);
    const std::string path = put_file(tree, "a.z64", image);
    // The checksum is worked out from the big-endian form of the same recipe, so the expected text
    // does not come from the report being tested. The header and the computed line must both show
    // this pair, which is what makes the verdict intact.
    const Pair pair = expected_checksum(build_big_endian(recipe), 6102);
    // The text takes 20 characters, two of nine and a separator of two, and the closing zero makes
    // 21, so 32 is enough.
    char crc_text[32];
    std::snprintf(crc_text, sizeof crc_text, "$%08X, $%08X", pair[0], pair[1]);
    const std::string crc = crc_text;
    const CliRun r = run_cli({"identify", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    // The size in Mbit is bytes times 8 over 1048576, to two places: 1052672 bytes give 8.03125,
    // shown as 8.03.
    EXPECT_EQ(r.out, "File        : " + path +
                         "\n"
                         "Byte order  : big-endian\n"
                         "Size        : 1052672 bytes (8.03 Mbit)\n"
                         "Title       : MY GAME\n"
                         "Game code   : NMYE\n"
                         "Version     : 2\n"
                         "Header CRC  : " +
                         crc +
                         "\n"
                         "Boot chip   : 6102\n"
                         "Computed CRC: " +
                         crc +
                         "\n"
                         "Verdict     : intact\n"
                         "Release     : not in the catalogue\n");
}

TEST(CliIdentify, EveryByteOrderIsFoundFromTheFirstBytes)
{
    TempTree tree;
    const std::pair<Order, const char*> orders[] = {{Order::big_endian, "big-endian"},
                                                    {Order::byte_swapped, "byte-swapped"},
                                                    {Order::little_endian, "little-endian"}};
    // All three files end in .n64 and differ in the order of their bytes, so a reader that went by
    // the extension would name at least two of them wrongly.
    for (const auto& [order, name] : orders) {
        ImageRecipe recipe;
        recipe.order = order;
        // The extension says nothing.
        const std::string path = put_file(tree, std::string(name) + ".n64", build_image(recipe));
        const CliRun r = run_cli({"identify", path});
        EXPECT_TRUE(has_line(r.out, std::string("Byte order  : ") + name)) << r.out;
        EXPECT_TRUE(has_line(r.out, "Verdict     : intact")) << r.out;
        // The title reads properly only if the bytes were put back in order before the header was
        // read.
        EXPECT_TRUE(has_line(r.out, "Title       : TEST IMAGE")) << r.out;
    }
}

TEST(CliIdentify, EachBootChipIsNamedAndAnUnknownOneLeavesTheImageUnchecked)
{
    TempTree tree;
    // The checksum depends on the boot chip, so an intact verdict for each shows that the right
    // variant was used as well as the right name printed.
    for (const std::uint16_t chip : {6101, 6102, 6103, 6105, 6106}) {
        ImageRecipe recipe;
        recipe.chip = chip;
        const std::string path = put_file(tree, std::to_string(chip) + ".z64", build_image(recipe));
        const CliRun r = run_cli({"identify", path});
        EXPECT_TRUE(has_line(r.out, "Boot chip   : " + std::to_string(chip))) << r.out;
        EXPECT_TRUE(has_line(r.out, "Verdict     : intact")) << r.out;
    }
    ImageRecipe homebrew;
    // Chip 0 stands for boot code that is not recognised.
    homebrew.chip = 0;
    const CliRun r = run_cli({"identify", put_file(tree, "none.z64", build_image(homebrew))});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has_line(r.out, "Boot chip   : unknown")) << r.out;
    EXPECT_TRUE(has_line(r.out, "Verdict     : cannot be checked: unknown boot chip")) << r.out;
    // Without a known chip there is no checksum to compute, so the line is left out and not filled
    // with a meaningless value. The file was still read, hence status 1 and no error output.
    EXPECT_EQ(r.out.find("Computed CRC"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

// The image carries the header CRC of release 586 over different data. The card is found from that
// header, while the verdict comes from the checksum of the data, so the report can name a release
// and still call the image modified.
TEST(CliIdentify, ACatalogueHeaderOverOtherDataShowsThatCardAndModified)
{
    TempTree tree;
    const CliRun r = run_cli({"identify", put_file(tree, "re2.z64", build_image(modified_586()))});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has_line(r.out, "Header CRC  : $9B500E8E, $E90550B3")) << r.out;
    EXPECT_TRUE(has_line(r.out, "Verdict     : modified")) << r.out;
    // 67108864 bytes times 8 over 1048576 is 512 Mbit. The built image is of another size, which
    // is why the line appears.
    EXPECT_TRUE(has_line(r.out, "Size differs: the release is 67108864 bytes (512 Mbit)")) << r.out;
    // Not an archive: there is no archive name to have been renamed.
    EXPECT_EQ(r.out.find("Renamed"), std::string::npos);
    const CliRun card = run_cli({"show", "586"});
    // The report must end with exactly what show prints for 586, so a change to the card has to
    // reach both commands.
    EXPECT_TRUE(r.out.ends_with(card.out)) << r.out;
}

TEST(CliIdentify, AShortImageShowsItsHeaderAndCannotBeChecked)
{
    TempTree tree;
    ImageRecipe recipe;
    // 0x2000 is 8192 bytes, or 0.0625 Mbit, shown as 0.06. That is enough for the header, so the
    // title is still given, but not for the data the checksum covers.
    recipe.size = 0x2000;
    const std::string path = put_file(tree, "short.z64", build_image(recipe));
    const CliRun r = run_cli({"identify", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has_line(r.out, "Title       : TEST IMAGE")) << r.out;
    EXPECT_TRUE(has_line(r.out, "Size        : 8192 bytes (0.06 Mbit)")) << r.out;
    EXPECT_TRUE(has_line(r.out, "Verdict     : cannot be checked: shorter than 1052672 bytes")) << r.out;
    EXPECT_EQ(r.err, "") << "an image that cannot be checked is no file that cannot be read";
}

TEST(CliIdentify, ALengthThatDoesNotFitTheOrderIsNamed)
{
    TempTree tree;
    ImageRecipe recipe;
    recipe.order = Order::byte_swapped;
    // The image is long enough to be checked, so shortness cannot be the reason given. The extra
    // byte leaves one without a partner, and byte-swapped order works on pairs.
    recipe.size = checked_end + 1;
    const std::string path = put_file(tree, "odd.v64", build_image(recipe));
    const CliRun r = run_cli({"identify", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has_line(r.out, "Verdict     : cannot be checked: length does not fit byte-swapped order")) << r.out;
    EXPECT_TRUE(has_line(r.out, "Title       : TEST IMAGE")) << r.out;
    EXPECT_EQ(r.err, "");
}

// The two images differ in seed and byte order and in how they are packed, with a text file
// between them that must leave no trace in the report.
TEST(CliIdentify, ArchivesStoredAndDeflatedGiveOneBlockPerImage)
{
    TempTree tree;
    ImageRecipe second;
    second.seed = 7;
    second.order = Order::little_endian;
    const std::string path = put_file(tree, "two.zip",
                                      build_zip({{.name = "a.z64", .data = build_image({}), .deflate = false},
                                                 {.name = "notes.txt", .data = Bytes(20, 'x')},
                                                 {.name = "b.n64", .data = build_image(second), .deflate = true}}));
    const CliRun r = run_cli({"identify", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    const std::string::size_type first = r.out.find("Member      : a.z64\n");
    // The match takes in the blank line between blocks and the File line, which is repeated for
    // the second member.
    const std::string::size_type gap = r.out.find("\n\nFile        : " + path + "\nMember      : b.n64\n");
    // Both are asserted before they are compared: npos is the largest value, so a missing second
    // block would otherwise pass the order check.
    ASSERT_NE(first, std::string::npos) << r.out;
    ASSERT_NE(gap, std::string::npos) << r.out;
    EXPECT_LT(first, gap);
    EXPECT_TRUE(has_line(r.out, "Byte order  : little-endian")) << r.out;
    EXPECT_EQ(r.out.find("notes.txt"), std::string::npos);
}

TEST(CliIdentify, AnArchiveNamedOtherThanItsReleaseSaysHowItWasReleased)
{
    TempTree tree;
    const ZipMember member{.name = "re2.z64", .data = build_image(modified_586())};
    // The renaming is about the archive's own name, not the member's: re2.z64 draws no remark in
    // either half of this test.
    const CliRun renamed = run_cli({"identify", put_file(tree, "my game.zip", build_zip({member}))});
    EXPECT_TRUE(has_line(renamed.out, "Renamed     : released as nil-re2p.zip")) << renamed.out;

    tree.folder("sub");
    // The folder is not part of the compared name and case does not matter, so NIL-RE2P.ZIP counts
    // as nil-re2p.zip.
    const CliRun same = run_cli({"identify", put_file(tree, "sub/NIL-RE2P.ZIP", build_zip({member}))});
    EXPECT_EQ(same.out.find("Renamed"), std::string::npos) << same.out;
    // An empty report would also lack the Renamed line, so this makes sure the image was really
    // identified.
    EXPECT_TRUE(has_line(same.out, "Verdict     : modified")) << same.out;
}

// make writes its input into the tree it is given and returns the path, which is known only at run
// time. The message is therefore what follows the path in the error line.
struct BadInput {
    const char* what;
    std::function<std::string(const TempTree&)> make; // returns the path
    std::string message;
};

TEST(CliIdentify, EachBadInputIsNamedAndTheNextFileIsStillRead)
{
    // Some of the lambdas below hold this image by reference, so it has to outlive the table.
    const Bytes image = build_image({});
    const std::vector<BadInput> cases = {
        {"missing", [](const TempTree& t) { return t.path("missing.z64"); }, "no such file or directory"},
        {"directory",
         [](const TempTree& t) {
             // The name ends in .zip, yet the folder must be reported as a directory and not as a
             // damaged archive.
             t.folder("folder.zip");
             return t.path("folder.zip");
         },
         "is a directory"},
        {"empty", [](const TempTree& t) { return put_file(t, "empty.z64", {}); }, "empty file"},
        {"no image", [](const TempTree& t) { return put_file(t, "text.z64", Bytes(5000, 'a')); },
         "not a cartridge image or zip archive"},
        {"archive without an image",
         [](const TempTree& t) {
             return put_file(t, "notes.zip", build_zip({{.name = "a.txt", .data = Bytes(9, 'a')}}));
         },
         "no image in archive"},
        {"truncated archive",
         [&](const TempTree& t) {
             Bytes zip = build_zip({{.name = "a.z64", .data = image}});
             // A zip keeps its central directory at the end, so half a file has lost it.
             zip.resize(zip.size() / 2);
             return put_file(t, "cut.zip", zip);
         },
         "damaged archive: truncated"},
        {"member with a bad CRC-32",
         [&](const TempTree& t) {
             // A fault within a member puts the member's name before the reason, unlike the faults
             // of the archive as a whole above.
             return put_file(t, "crc.zip", build_zip({{.name = "x.z64", .data = image, .declared_crc = 0xDEADBEEF}}));
         },
         "x.z64: damaged archive: CRC-32 mismatch"},
        {"encrypted member",
         [&](const TempTree& t) {
             return put_file(t, "locked.zip",
                             build_zip({{.name = "x.z64", .data = image, .deflate = false, .encrypted = true}}));
         },
         "x.z64: encrypted member"},
        {"unsupported method",
         [&](const TempTree& t) {
             // The data is stored as it is and just the method number is changed, so the refusal
             // has to come from the number.
             return put_file(t, "m12.zip",
                             build_zip({{.name = "x.z64", .data = image, .deflate = false, .method = 12}}));
         },
         "x.z64: unsupported compression method 12"},
    };
    // The bad file goes first, so a good report after it proves that the run went on. A new tree
    // for each case keeps the inputs apart.
    for (const BadInput& c : cases) {
        TempTree tree;
        const std::string bad = c.make(tree);
        const std::string good = put_file(tree, "good.z64", image);
        const CliRun r = run_cli({"identify", bad, good});
        // One unreadable file sets the status to 2, even though the other was read and found
        // intact.
        EXPECT_EQ(r.status, 2) << c.what;
        // The error output is compared whole: one line for the bad file and nothing about the good
        // one.
        EXPECT_EQ(r.err, "qvrinfo: " + bad + ": " + c.message + "\n") << c.what;
        // The report begins with the good file, so the bad one leaves no half-written block before
        // it.
        EXPECT_TRUE(r.out.starts_with("File        : " + good + "\n")) << c.what << ": " << r.out;
        EXPECT_TRUE(has_line(r.out, "Verdict     : intact")) << c.what;
    }
}

// The good file alone gives 1, since it is not in the catalogue. Adding a missing file gives 2 on
// either side of it, so the worst status counts and not the last.
TEST(CliIdentify, AFileThatCannotBeReadWinsOverAnUnknownImage)
{
    TempTree tree;
    const std::string good = put_file(tree, "good.z64", build_image({}));
    EXPECT_EQ(run_cli({"identify", good}).status, 1);
    EXPECT_EQ(run_cli({"identify", good, tree.path("gone")}).status, 2);
    EXPECT_EQ(run_cli({"identify", tree.path("gone"), good}).status, 2);
}

TEST(CliIdentify, ControlBytesFromFilesAndTheirNamesAreEscaped)
{
    // Needs a platform that allows such bytes in file names; elsewhere the files could not be
    // made.
    QVR_SKIP_WITHOUT(byte_names); // file names with control bytes
    TempTree tree;
    ImageRecipe recipe;
    recipe.title = "BAD\x1b]0;TITLE\x07";
    // The header alone is needed here, since the title is in it, so a short image will do.
    recipe.size = 0x2000;
    const std::string path = put_file(tree, "name\x1b[31m.z64", build_image(recipe));
    // One member is read and the other fails its checksum, so that a member's name with an escape
    // byte reaches both the report and the error output.
    const std::string member_zip =
        put_file(tree, "m.zip",
                 build_zip({{.name = "x\x1b[2J.z64", .data = build_image(recipe)},
                            {.name = "y\x1b[2J.z64", .data = build_image(recipe), .declared_crc = 0xDEADBEEF}}));
    // The byte 9b is the one-byte form of the escape sequence's start, so bytes above 7f need
    // escaping as well as those below 20.
    const CliRun r = run_cli({"identify", path, member_zip, tree.path("gone\x9b")});
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x9b'), std::string::npos) << r.err;
    // The escape is written as a backslash, x and two uppercase digits, while the printable
    // characters around it stay as they are.
    EXPECT_TRUE(has_line(r.out, "Title       : BAD\\x1B]0;TITLE\\x07")) << r.out;
    EXPECT_TRUE(has_line(r.out, "Member      : x\\x1B[2J.z64")) << r.out;
    EXPECT_NE(r.out.find("name\\x1B[31m.z64\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("m.zip: y\\x1B[2J.z64: damaged archive: CRC-32 mismatch"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("gone\\x9B: no such file or directory"), std::string::npos) << r.err;
}

// Intact catalogue images cannot be forged here, so the status of one is
// checked on its report.
TEST(CliIdentify, OnlyAnIntactCatalogueImageEarnsStatusZero)
{
    // The report is filled in by hand. Status ok needs both an intact image and a release, so each
    // is taken away in turn.
    images::ImageReport image;
    image.intact = true;
    image.release = &releases.front();
    EXPECT_EQ(prepare_image(image).status, system::ExitStatus::ok);
    image.intact = false;
    EXPECT_EQ(prepare_image(image).status, system::ExitStatus::not_all_found);
    image.intact = true;
    image.release = nullptr;
    EXPECT_EQ(prepare_image(image).status, system::ExitStatus::not_all_found);

    images::FileReport file;
    // Both copies are intact but have no release yet, as image was last left. Giving one to the
    // first is not enough: a single unknown image keeps the whole file from ok.
    file.images = {image, image};
    file.images[0].release = &releases.front();
    EXPECT_EQ(file_status(file), system::ExitStatus::not_all_found);
    file.images[1].release = &releases.back();
    EXPECT_EQ(file_status(file), system::ExitStatus::ok);
    // The image still has its intact flag and its release, so this shows that a fault outweighs
    // them.
    file.images[1].fault = images::ImageFault::encrypted_member;
    EXPECT_EQ(file_status(file), system::ExitStatus::failed);
}

} // namespace
} // namespace qvr::test
