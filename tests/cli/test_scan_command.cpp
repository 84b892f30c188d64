// The scan command in-process: its usage errors, its JSON object with
// exactly the keys scripts read, the renames with --rename and its exit
// statuses, over collections made on disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "records/catalogue.hpp"
#include "support/cli_run.hpp"
#include "support/collection_fixture.hpp"

namespace {

using nlohmann::json;
using qvr::test::TempTree;

using qvr::system::ExitStatus;
using qvr::system::status_code;
using qvr::test::CliRun;
using qvr::test::run_cli;

// Gives the keys as a set, so that a comparison demands exactly those keys, neither more nor
// fewer, in whatever order they were written.
std::set<std::string> keys_of(const json& object)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.insert(key);
    return keys;
}

// Each case must fail with one exact message followed by the pointer to the help, and must leave
// standard output empty.
TEST(ScanCommand, UsageErrorsNameTheFaultAndPointToHelp)
{
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The accepted range is 1 to 1024, so 0 and 1025 lie just outside it. A value may follow as
    // its own argument, after "=" or directly after -j, and the message names --jobs in each form.
    // "-1" after --jobs is taken as its value, not as another option. "--j" begins both --json and
    // --jobs, so it is refused as ambiguous.
    const Case cases[] = {
        {{"scan"}, "qvrinfo: scan: missing path\n"},
        {{"scan", "--json", "--rename"}, "qvrinfo: scan: missing path\n"},
        {{"scan", "--jobs"}, "qvrinfo: scan: option '--jobs' needs a number\n"},
        {{"scan", "--jobs", "0", "."}, "qvrinfo: scan: option '--jobs' takes a number from 1 to 1024, not '0'\n"},
        {{"scan", "--jobs=4x", "."}, "qvrinfo: scan: option '--jobs' takes a number from 1 to 1024, not '4x'\n"},
        {{"scan", "-j", "1025", "."}, "qvrinfo: scan: option '--jobs' takes a number from 1 to 1024, not '1025'\n"},
        {{"scan", "-j0", "."}, "qvrinfo: scan: option '--jobs' takes a number from 1 to 1024, not '0'\n"},
        {{"scan", "-jx", "."}, "qvrinfo: scan: option '--jobs' takes a number from 1 to 1024, not 'x'\n"},
        {{"scan", "--jobs", "-1", "."}, "qvrinfo: scan: option '--jobs' takes a number from 1 to 1024, not '-1'\n"},
        {{"scan", "--rename=yes", "."}, "qvrinfo: scan: option '--rename' takes no value\n"},
        {{"scan", "--fast", "."}, "qvrinfo: scan: unknown option '--fast'\n"},
        {{"scan", "--j", "4", "."}, "qvrinfo: scan: option '--j' is ambiguous: --json --jobs\n"},
        {{"scan", "-x", "."}, "qvrinfo: scan: unknown option '-x'\n"},
    };
    for (const Case& c : cases) {
        const CliRun result = run_cli(c.args);
        EXPECT_EQ(result.status, status_code(ExitStatus::failed)) << c.message;
        EXPECT_EQ(result.err, c.message + "Try 'qvrinfo --help'.\n");
        EXPECT_EQ(result.out, "");
    }
}

// With no images at all, all 53 releases are missing and the status is still 0: missing releases
// do not count against a scan. "--jo" and "--ren" are prefixes that fit one option only, so they
// are accepted.
TEST(ScanCommand, AnEmptyFolderIsACompleteAnswerWithStatusZero)
{
    TempTree tree;
    // Every spelling of the jobs option.
    const std::vector<std::vector<std::string>> option_sets = {{"--jobs", "2"}, {"--jobs=2"},  {"-j", "2"},
                                                               {"-j2"},         {"--jo", "2"}, {"--ren"}};
    for (const std::vector<std::string>& options : option_sets) {
        std::vector<std::string> args{"scan"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(tree.root());
        const CliRun result = run_cli(args);
        EXPECT_EQ(result.status, status_code(ExitStatus::ok)) << options.back();
        // The label printed on failure is the last element of the set, so for "--jobs", "2" it
        // reads just "2".
        EXPECT_NE(result.out.find("Missing releases (53):\n"), std::string::npos) << options.back();
        EXPECT_EQ(result.err, "") << options.back();
    }
}

// The first scan finds a release's header over other data, which gives status 1. Adding a path
// that does not exist raises the status to failed, while the report is still written and lists
// that path with its reason on standard output.
TEST(ScanCommand, StatusOneForAModifiedReleaseAndTwoForAnUnreadablePath)
{
    TempTree tree;
    qvr::test::write_bytes(tree, "a.z64", qvr::test::release_image(0));
    EXPECT_EQ(run_cli({"scan", tree.root()}).status, status_code(ExitStatus::not_all_found));
    const CliRun missing = run_cli({"scan", tree.root(), tree.path("gone")});
    EXPECT_EQ(missing.status, status_code(ExitStatus::failed));
    EXPECT_NE(missing.out.find(tree.path("gone") + ": no such file or directory\n"), std::string::npos);
}

class ScanJson : public ::testing::Test {
protected:
    // The collection is on disk before the test body starts, so a test can add files of its own
    // first and then call scan().
    void SetUp() override { qvr::test::make_collection(tree_); }

    // Runs the command with the options placed before the path and returns the parsed report. Each
    // call overwrites status_ and err_, which are set before parsing, since json::parse throws on
    // text that is not JSON.
    json scan(std::vector<std::string> options = {})
    {
        std::vector<std::string> args{"scan", "--json"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(tree_.root());
        const CliRun result = run_cli(args);
        status_ = result.status;
        err_ = result.err;
        return json::parse(result.out);
    }

    TempTree tree_;
    // Holds the status of the latest scan() and says nothing before the first call, as its start
    // value 0 would also pass for success.
    int status_ = 0;
    std::string err_;
};

TEST_F(ScanJson, HasExactlyTheKeysAndTheCountsOfTheCollection)
{
    const json report = scan();
    EXPECT_EQ(keys_of(report), (std::set<std::string>{"summary", "releases", "unknown", "errors", "renames"}));
    // The counts fit together. 4 releases had and 49 missing make the 53 of the catalogue. One
    // image for each of the 4, one duplicate and 2 unknown make the 7 images.
    EXPECT_EQ(report["summary"], (json{{"files", 10},
                                       {"images", 7},
                                       {"have", 4},
                                       {"intact", 0},
                                       {"missing", 49},
                                       {"duplicates", 1},
                                       {"renamed", 2},
                                       {"modified", 4},
                                       {"unknown", 2},
                                       {"errors", 1}}));
    // Without --rename the key is still present and holds an empty array.
    EXPECT_EQ(report["renames"], json::array());
    EXPECT_EQ(status_, status_code(ExitStatus::failed)); // the damaged archive
}

TEST_F(ScanJson, ListsEveryReleaseInCatalogueOrderWithItsImages)
{
    // The array follows the built-in catalogue index by index and includes the releases not found,
    // so scripts can rely on its length and order.
    const json releases = scan()["releases"];
    ASSERT_EQ(releases.size(), qvr::releases.size());
    for (std::size_t i = 0; i < releases.size(); ++i) {
        EXPECT_EQ(keys_of(releases[i]), (std::set<std::string>{"number", "name", "zipname", "found"}));
        EXPECT_EQ(releases[i]["number"], qvr::releases[i].relnum);
        EXPECT_EQ(releases[i]["zipname"], std::string(qvr::releases[i].zipname));
    }
    const json& nba = releases[0]["found"];
    ASSERT_EQ(nba.size(), 2U);
    // For an archive "file" is the path of the archive and "member" the name inside it. "renamed"
    // is false here because the archive already carries the release's zipname, though its member
    // does not.
    EXPECT_EQ(nba[0]["file"], tree_.path("a/Nil-nj2k.zip"));
    EXPECT_EQ(nba[0]["member"], "nj2k.z64");
    EXPECT_EQ(nba[0]["renamed"], false);
    EXPECT_EQ(nba[1]["renamed"], true);
    EXPECT_EQ(nba[1]["intact"], false);
    EXPECT_EQ(nba[1]["release"]["number"], 572);
    EXPECT_TRUE(nba[1].contains("computed_crc")) << "the object identify gives";
    // The value has three states: true, false, and null when the image could not be checked at
    // all.
    EXPECT_EQ(releases[2]["found"][0]["intact"], nullptr) << "too short to check";
    // A missing release keeps an empty array, so "found" can be read without testing for it.
    EXPECT_EQ(releases[4]["found"], json::array());
}

TEST_F(ScanJson, GivesUnknownImagesAndErrorsWithTheirOwnKeys)
{
    // Eight jobs must not disturb the order: the test still expects the same image at index 1.
    const json report = scan({"--jobs", "8"});
    ASSERT_EQ(report["unknown"].size(), 2U);
    // The hex escape ends at "[", which is no hex digit, so the name holds the single byte 0x1B.
    // Parsing the report gives that byte back.
    EXPECT_EQ(report["unknown"][1]["file"], tree_.path("esc\x1b[31m.z64")) << "control bytes are the encoder's";
    EXPECT_TRUE(report["unknown"][1]["renamed"].is_null()) << "outside an archive, as identify gives it";
    // "member" is null because the archive itself is truncated and the failure belongs to no
    // single member. The outer json::array states that the expected value is an array, which
    // braces alone leave to the library's rules for telling arrays from objects.
    EXPECT_EQ(
        report["errors"],
        (json::array(
            {{{"file", tree_.path("c/broken.zip")}, {"member", nullptr}, {"error", "damaged archive: truncated"}}})));
}

// A plain TEST with a tree of its own, so the one file made here is the only unknown image and can
// be read at index 0.
TEST(ScanJsonText, IsAsciiSoNoC1ControlInANameReachesATerminal)
{
    TempTree tree;
    // CSI as the UTF-8 of U+009B, and DEL.
    qvr::test::write_bytes(tree, "c1\xc2\x9b[2J\x7f.z64", qvr::test::unknown_image(4));
    const CliRun result = run_cli({"scan", "--json", tree.root()});
    // The raw text is examined before any parsing, which would undo the escapes. Bytes from 0x80
    // up are rejected whether char is signed or not: as negative values they fail c >= 0x20, as
    // large ones c < 0x7f. Only the newline is let through among the control characters.
    for (const char c : result.out)
        ASSERT_TRUE((c >= 0x20 && c < 0x7f) || c == '\n') << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    EXPECT_NE(result.out.find(R"(c1\u009b[2J\u007f.z64")"), std::string::npos) << result.out;
    // Nothing is lost by the escaping: parsing returns the name with its original bytes.
    EXPECT_EQ(json::parse(result.out)["unknown"].at(0)["file"], tree.path("c1\xc2\x9b[2J\x7f.z64"));
}

TEST_F(ScanJson, NamesThatAreNotUtf8AreEscapedIntoValidStrings)
{
    qvr::test::write_bytes(tree_, "bad\xff.z64", qvr::test::unknown_image(3));
    const json report = scan();
    std::vector<std::string> files;
    for (const json& image : report["unknown"])
        files.push_back(image["file"]);
    EXPECT_EQ(files[0], tree_.path("bad\\xFF.z64"));
}

// With --json nothing goes to standard error: a refusal is in renames alone.
TEST_F(ScanJson, RenamesDoneAndRefusedAreListedAndNothingGoesToStandardError)
{
    const json report = scan({"--rename"});
    // Both archives should take their release's zipname. The copy finds that name already in use
    // in its folder and is refused with a reason; the other is renamed, and its null error marks
    // success.
    EXPECT_EQ(
        report["renames"],
        (json::array(
            {{{"from", tree_.path("a/nba copy.zip")}, {"to", tree_.path("a/Nil-nj2k.zip")}, {"error", "file exists"}},
             {{"from", tree_.path("b/robot.zip")}, {"to", tree_.path("b/Mnc-rp64.zip")}, {"error", nullptr}}})));
    // The releases are reported as they stand after the renames, under the new path.
    EXPECT_EQ(report["releases"][3]["found"][0]["file"], tree_.path("b/Mnc-rp64.zip"));
    EXPECT_EQ(report["releases"][3]["found"][0]["renamed"], false);
    // The count falls from 2 to 1: robot.zip now has its proper name, while the refused copy still
    // does not.
    EXPECT_EQ(report["summary"]["renamed"], 1);
    // The summary counts the refusal as an error although the errors array does not list it, so
    // the two numbers differ by one here.
    EXPECT_EQ(report["summary"]["errors"], 2) << "the damaged archive and the refusal";
    EXPECT_EQ(report["errors"].size(), 1U) << "the refusal is in renames only";
    EXPECT_EQ(err_, "");
    EXPECT_TRUE(std::filesystem::exists(tree_.path("b/Mnc-rp64.zip")));
    EXPECT_EQ(status_, status_code(ExitStatus::failed));
}

// One judgement for identify and scan, text and JSON: an image that cannot
// be checked is an image (a report, status 1, no error), a member that
// cannot be read is an error (one line, status 2), whichever command reads
// it.
TEST(OneVerdict, IdentifyAndScanJudgeEachImageAlike)
{
    using qvr::test::Bytes;
    using qvr::test::ImageRecipe;
    // A null verdict marks a member that cannot be read. The loop uses it to choose between the
    // checks for an error and those for a judged image.
    struct Case {
        const char* what;
        Bytes file;
        const char* verdict; // the scan's word, and identify's before any reason
        int status;
    };
    // Three ways in which an image cannot be checked: it ends before checked_end, its odd length
    // cannot be split into the byte pairs of its order, or its boot chip is not known.
    ImageRecipe short_image;
    short_image.size = 0x2000;
    ImageRecipe odd_length;
    odd_length.order = qvr::test::Order::byte_swapped;
    odd_length.size = qvr::test::checked_end + 1;
    ImageRecipe no_chip;
    no_chip.chip = 0;
    // The stored CRC-32 does not belong to the data, so the archive opens but its member fails
    // when read.
    Bytes damaged =
        qvr::test::build_zip({{.name = "m.z64", .data = qvr::test::unknown_image(3), .declared_crc = 0xDEADBEEF}});
    Bytes encrypted = qvr::test::build_zip(
        {{.name = "m.z64", .data = qvr::test::unknown_image(3), .deflate = false, .encrypted = true}});
    const Case cases[] = {
        {"intact, no release", qvr::test::unknown_image(1), "intact", 1},
        {"a release's header over other data", qvr::test::release_image(0), "modified", 1},
        {"too short", qvr::test::build_image(short_image), "cannot be checked", 1},
        {"a length that does not fit", qvr::test::build_image(odd_length), "cannot be checked", 1},
        {"an unknown boot chip", qvr::test::build_image(no_chip), "cannot be checked", 1},
        {"a damaged member", damaged, nullptr, 2},
        {"an encrypted member", encrypted, nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a folder of its own, and the file has no extension, so the commands have
        // only its content to judge by.
        TempTree tree;
        qvr::test::write_bytes(tree, "file", c.file);
        const std::string path = tree.path("file");

        const CliRun text = run_cli({"identify", path});
        const CliRun listed = run_cli({"scan", path});
        const CliRun identified = run_cli({"identify", "--json", path});
        const CliRun scanned = run_cli({"scan", "--json", path});
        // Text and JSON, identify and scan must all agree on the status. The array holds pointers
        // so that the results are not copied.
        for (const CliRun* r : {&text, &listed, &identified, &scanned})
            EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(identified.err, "");
        EXPECT_EQ(scanned.err, "");
        const json object = json::parse(identified.out).at(0);
        const json document = json::parse(scanned.out);
        // For an unreadable member, identify writes one line to standard error and nothing to
        // standard output, while scan puts the failure in a section of its report. In JSON both
        // must give the same words for it.
        if (c.verdict == nullptr) {
            EXPECT_EQ(text.out, "");
            EXPECT_TRUE(text.err.starts_with("qvrinfo: " + path + ": m.z64: ")) << text.err;
            EXPECT_NE(listed.out.find("Files that could not be read (1):\n  " + path + ": m.z64: "), std::string::npos)
                << listed.out;
            EXPECT_FALSE(object.at("error").is_null());
            EXPECT_TRUE(object.at("byte_order").is_null());
            ASSERT_EQ(document.at("errors").size(), 1U);
            EXPECT_EQ(document.at("errors")[0].at("error"), object.at("error"));
            EXPECT_EQ(document.at("errors")[0].at("member"), "m.z64");
            // The checks below append c.verdict to a std::string, which a null pointer must never
            // reach.
            continue;
        }
        EXPECT_EQ(text.err, "");
        EXPECT_NE(text.out.find(std::string("Verdict     : ") + c.verdict), std::string::npos) << text.out;
        EXPECT_NE(listed.out.find(std::string("  ") + c.verdict + " "), std::string::npos) << listed.out;
        EXPECT_EQ(listed.out.find("could not be read"), std::string::npos) << listed.out;
        EXPECT_TRUE(object.at("error").is_null());
        EXPECT_FALSE(object.at("byte_order").is_null());
        EXPECT_EQ(document.at("errors"), json::array());
        // An image that cannot be checked still counts as an image and leaves the errors empty.
        EXPECT_EQ(document.at("summary").at("images"), 1);
    }
}

} // namespace
