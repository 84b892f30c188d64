// The command line's JSON: exactly the documented keys, release objects
// shared by every command, errors inside the document, and strings that
// are valid UTF-8 with every control character escaped.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "records/catalogue.hpp"
#include "reports/report_json.hpp"
#include "support/cli_files.hpp"
#include "support/cli_run.hpp"
#include "support/platform.hpp"

namespace qvr::test {
namespace {

using nlohmann::json;

// Compared as a whole set, so a key that goes missing and a key that is added both fail; the order
// of the keys is not looked at.
const std::set<std::string> release_keys = {"number", "name",      "released", "group",   "mbit",   "checksum",
                                            "cic",    "game_type", "crack",    "trainer", "zipname"};
// One set serves every kind of entry: a value that is not known is null and its key stays, which
// lets the tests below walk this set to check the nulls.
const std::set<std::string> image_keys = {
    "file",         "member", "renamed",   "error",   "byte_order", "order_by_boot_code",
    "size",         "title",  "game_code", "version", "header_crc", "cic",
    "computed_crc", "intact", "release"};

std::set<std::string> keys_of(const json& object)
{
    std::set<std::string> keys;
    for (const auto& item : object.items())
        keys.insert(item.key());
    return keys;
}

// Goes through standard error first, so each test that reads its document here also checks that
// nothing was printed there. json::parse throws on malformed text or on anything after the
// document, and that fails the calling test.
json parsed(const CliRun& r)
{
    EXPECT_EQ(r.err, "");
    return json::parse(r.out);
}

TEST(CliJson, AReleaseObjectHasExactlyItsKeys)
{
    // Kept by value, since at(0) refers into a temporary document that ends with this line. The
    // array is there even for a single number.
    const json release = parsed(run_cli({"show", "--json", "586"})).at(0);
    EXPECT_EQ(keys_of(release), release_keys);
    // Fixes types as well as values: 586 and 512 are numbers, the checksum is two hex strings, and
    // game_type stays the text "N/A" while the flags are booleans.
    EXPECT_EQ(release, json::parse(R"({"number": 586, "name": "Resident Evil 2 [PAL]",
        "released": "February 2, 2000", "group": "Network International Ltd.", "mbit": 512,
        "checksum": ["9B500E8E", "E90550B3"], "cic": "6102", "game_type": "N/A", "crack": false,
        "trainer": false, "zipname": "nil-re2p.zip"})"));
}

TEST(CliJson, AnUnknownFlagIsNull)
{
    // A copy, so the flags can be set here without changing the catalogue that other tests read.
    gameinfo release = releases.front();
    release.cracked = Flag::na;
    release.trained = Flag::yes;
    const json object = release_json(release);
    EXPECT_TRUE(object.at("crack").is_null());
    EXPECT_EQ(object.at("trainer"), true);
}

TEST(CliJson, ListShowAndFindPrintTheSameReleaseObjects)
{
    const json list = parsed(run_cli({"list", "--json"}));
    // Has to stop the test on a mismatch, because indexing a const array past its end below is
    // undefined.
    ASSERT_EQ(list.size(), releases.size());
    for (std::size_t i = 0; i < releases.size(); ++i)
        EXPECT_EQ(list[i], release_json(releases[i]));

    // Release 1 is not found, and null takes its place in the array, so results stay in step with
    // the numbers asked for while the status turns to 1.
    const CliRun show = run_cli({"show", "--json", "586", "1"});
    EXPECT_EQ(show.status, 1);
    EXPECT_EQ(parsed(show), json::array({release_json(*find_release(586)), nullptr}));

    // Unlike show, find answers with a bare object or a bare null, not an array. The lower-case
    // name still matches "Resident Evil 2 [PAL]".
    const CliRun found = run_cli({"find", "--json", "resident evil 2", "pal"});
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(parsed(found), release_json(*find_release(586)));
    const CliRun missed = run_cli({"find", "--json", "resident evil 2", "usa"});
    EXPECT_EQ(missed.status, 1);
    EXPECT_TRUE(parsed(missed).is_null());
}

TEST(CliJson, AnImageObjectHasExactlyItsKeys)
{
    TempTree tree;
    const std::string path = put_file(tree, "re2.v64", build_image([] {
                                          ImageRecipe recipe = modified_586();
                                          recipe.order = Order::byte_swapped;
                                          return recipe;
                                      }()));
    const CliRun r = run_cli({"identify", "--json", path});
    // The file was read but is not intact, which gives 1; the test below gets 2 for files that
    // cannot be read.
    EXPECT_EQ(r.status, 1);
    const json array = parsed(r);
    ASSERT_EQ(array.size(), 1u);
    const json& image = array[0];
    EXPECT_EQ(keys_of(image), image_keys);
    EXPECT_EQ(image.at("file"), path);
    EXPECT_TRUE(image.at("member").is_null());
    EXPECT_TRUE(image.at("renamed").is_null()) << "outside an archive";
    EXPECT_TRUE(image.at("error").is_null());
    EXPECT_EQ(image.at("byte_order"), "byte-swapped");
    EXPECT_EQ(image.at("size"), checked_end);
    EXPECT_EQ(image.at("title"), "TEST IMAGE");
    EXPECT_EQ(image.at("game_code"), "NTEE");
    EXPECT_EQ(image.at("version"), 0);
    EXPECT_EQ(image.at("header_crc"), json::array({"9B500E8E", "E90550B3"}));
    EXPECT_EQ(image.at("cic"), "6102");
    // Null would also differ from the header's pair, so without this check the next line would
    // pass for a checksum that was never computed.
    ASSERT_TRUE(image.at("computed_crc").is_array());
    EXPECT_NE(image.at("computed_crc"), image.at("header_crc"));
    EXPECT_EQ(image.at("intact"), false);
    // The release is named although the computed pair differs: the pair in the header is the one
    // listed for 586.
    EXPECT_EQ(image.at("release"), release_json(*find_release(586)));
}

TEST(CliJson, ErrorsAreInTheDocumentAndNothingGoesToStandardError)
{
    TempTree tree;
    ImageRecipe short_spec;
    // 0x2000 is 8192 bytes: enough for the title and the cic to be read, too few for the checksum
    // to be computed.
    short_spec.size = 0x2000;
    const std::string zip =
        put_file(tree, "a.zip",
                 build_zip({{.name = "s.z64", .data = build_image(short_spec)},
                            {.name = "bad.z64", .data = build_image(modified_586()), .declared_crc = 0xDEADBEEF}}));
    // Three entries come from two arguments: the missing file gives one and the archive gives one
    // for each member, in the order given. One unreadable entry is enough for status 2, though
    // s.z64 was read.
    const CliRun r = run_cli({"identify", "--json", tree.path("gone.z64"), zip});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "");
    const json array = parsed(r);
    ASSERT_EQ(array.size(), 3u);
    EXPECT_EQ(keys_of(array[0]), image_keys);
    EXPECT_EQ(array[0].at("error"), "no such file or directory");
    for (const std::string& key : image_keys) {
        if (key != "file" && key != "error") {
            EXPECT_TRUE(array[0].at(key).is_null()) << key;
        }
    }

    // An image that cannot be checked is an image: its fields, no error.
    const json& short_image = array[1];
    EXPECT_EQ(short_image.at("member"), "s.z64");
    // False here and null for a plain file: the question only arises inside an archive.
    EXPECT_EQ(short_image.at("renamed"), false);
    EXPECT_TRUE(short_image.at("error").is_null());
    EXPECT_EQ(short_image.at("title"), "TEST IMAGE");
    EXPECT_EQ(short_image.at("cic"), "6102");
    EXPECT_TRUE(short_image.at("computed_crc").is_null());
    // Null, not false: an image that could not be checked must not be reported as damaged.
    EXPECT_TRUE(short_image.at("intact").is_null());

    // A member that cannot be read is an error: nothing read is given.
    const json& bad = array[2];
    EXPECT_EQ(keys_of(bad), image_keys);
    EXPECT_EQ(bad.at("member"), "bad.z64");
    EXPECT_EQ(bad.at("error"), "damaged archive: CRC-32 mismatch");
    for (const std::string& key : image_keys) {
        // The member's name is known even though its data is refused, so one more key than for the
        // missing file keeps its value.
        if (key != "file" && key != "member" && key != "error") {
            EXPECT_TRUE(bad.at(key).is_null()) << key;
        }
    }
}

TEST(CliJson, StringsAreValidUtf8WithControlCharactersEscaped)
{
    QVR_SKIP_WITHOUT(byte_names); // file names with control bytes
    TempTree tree;
    ImageRecipe recipe;
    // One byte that is never valid in UTF-8 (0xFF), one control character (ESC) and one valid
    // two-byte character, each treated differently below.
    recipe.title = "A\xff\x1b[2J\xc3\xa9";
    const std::string path = put_file(tree, "t\x1b\xfe.z64", build_image(recipe));
    const CliRun r = run_cli({"identify", "--json", path});
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("A\\xFF\u001b[2J)"), std::string::npos) << r.out;
    const json image = parsed(r).at(0);
    // After parsing, 0xFF has become the four characters \xFF for good, while ESC and the accented
    // letter are back as their own bytes.
    EXPECT_EQ(image.at("title"), "A\\xFF\x1b[2J\xc3\xa9");
    EXPECT_EQ(image.at("file"), tree.path("t\x1b\\xFE.z64"));
}

TEST(CliJson, TheDocumentIsAsciiSoNoC1ControlOrDelReachesATerminal)
{
    TempTree tree;
    // The title's literal is split after \x9b because a hex escape takes in every hex digit that
    // follows, and the 31 would otherwise become part of it.
    ImageRecipe recipe;
    // DEL, CSI as the UTF-8 of U+009B, e acute and a right-to-left override.
    recipe.title =
        "A\x7f\xc2\x9b"
        "31mB\xc3\xa9\xe2\x80\xae";
    const std::string path = put_file(tree, "c1\xc2\x9b.z64", build_image(recipe));
    const CliRun r = run_cli({"identify", "--json", path});
    // Holds whether char is signed or not: a byte above 0x7F is either negative and below 0x20, or
    // too large. The cast through unsigned char makes the message show 155 for 0x9B, not a
    // negative number.
    for (const char c : r.out)
        ASSERT_TRUE((c >= 0x20 && c < 0x7f) || c == '\n') << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    EXPECT_NE(r.out.find(R"("A\u007f\u009b31mB\u00e9\u202e")"), std::string::npos) << r.out;
    const json image = parsed(r).at(0);
    // All of this title is valid UTF-8, so the escapes parse back to exactly the bytes that went
    // in.
    EXPECT_EQ(image.at("title"), recipe.title);
    EXPECT_EQ(image.at("file"), tree.path("c1\xc2\x9b.z64"));
}

// The first four bytes name no order: the order the boot code gives is
// reported as told by it, in the text and in the document alike.
TEST(CliJson, AnOrderToldByTheBootCodeIsSaidSo)
{
    TempTree tree;
    ImageRecipe recipe;
    recipe.order = Order::byte_swapped;
    Bytes unmarked = build_image(recipe);
    // Cleared after the image is built, so only the first four bytes change and the image still
    // counts as intact below.
    for (std::size_t i = 0; i < 4; ++i)
        unmarked[i] = 0;
    const std::string path = put_file(tree, "homebrew.v64", unmarked);
    const std::string marked = put_file(tree, "marked.v64", build_image(recipe));

    const json doc = parsed(run_cli({"identify", "--json", path, marked}));
    ASSERT_EQ(doc.size(), 2U);
    EXPECT_EQ(doc[0].at("byte_order"), "byte-swapped");
    EXPECT_EQ(doc[0].at("order_by_boot_code"), true);
    EXPECT_EQ(doc[0].at("intact"), true);
    EXPECT_EQ(doc[1].at("order_by_boot_code"), false);

    const CliRun text = run_cli({"identify", path});
    EXPECT_NE(text.out.find("Byte order  : byte-swapped (told by the boot code)\n"), std::string::npos) << text.out;
    const CliRun plain = run_cli({"identify", marked});
    // The line end in the searched text matters: without it the longer line with "(told by the
    // boot code)" would match too.
    EXPECT_NE(plain.out.find("Byte order  : byte-swapped\n"), std::string::npos) << plain.out;
}

} // namespace
} // namespace qvr::test
