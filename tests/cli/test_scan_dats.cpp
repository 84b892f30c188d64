// scan --dat over collections made on disk: each catalogue's games had,
// incomplete and missing, the images none lists, the JSON keys, the
// fixdat read back, the renames to catalogue names and the statuses.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "catalogues/dat_file.hpp"
#include "support/cli_files.hpp"
#include "support/cli_run.hpp"
#include "support/dat_text.hpp"

namespace qvr::test {
namespace {

using nlohmann::json;

// Leaves the size to the recipe's default, which the JSON test expects to see as 1052672 bytes.
// The seed alone tells one image from another of the same order, so equal seeds rebuild equal
// images.
Bytes image_bytes(Order order, std::uint32_t seed)
{
    ImageRecipe recipe;
    recipe.order = order;
    recipe.seed = seed;
    return build_image(recipe);
}

// A set makes the comparison exact in both directions: a new key fails the test just as a lost one
// does.
std::set<std::string> keys_of(const json& object)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.insert(key);
    return keys;
}

// A system of four games: Alpha (one rom), Beta (two roms, one of them
// found), Gamma (none found) and Delta (a bad dump); the collection holds
// Alpha twice (byte-swapped, and zipped big-endian), Beta's first rom, the
// bad dump of Delta and an image no catalogue lists.
class ScanDats : public ::testing::Test {
protected:
    // Seeds 1 to 5 stand for Alpha, Beta's two disks, Gamma and Delta, and the tests rebuild these
    // images by seed. Seeds 3 and 4 go into the catalogue only, which is why Beta is incomplete
    // and Gamma missing.
    ScanDats()
    {
        const Bytes alpha = image_bytes(Order::big_endian, 1);
        const Bytes beta1 = image_bytes(Order::big_endian, 2);
        const Bytes beta2 = image_bytes(Order::big_endian, 3);
        const Bytes gamma = image_bytes(Order::big_endian, 4);
        const Bytes delta = image_bytes(Order::big_endian, 5);
        // Each entry is made from the big-endian bytes, while a.v64 is stored byte-swapped, so it
        // can match only after conversion. The catalogue lies outside roms/ and so is not counted
        // among the scanned files.
        dat_ = put(
            "system.dat",
            xml_datafile("System", {{"Alpha", xml_rom("Alpha.z64", alpha)},
                                    {"Beta", xml_rom("Beta (Disk 1).z64", beta1) + xml_rom("Beta (Disk 2).z64", beta2)},
                                    {"Gamma", xml_rom("Gamma.z64", gamma)},
                                    {"Delta", xml_rom("Delta.z64", delta, "status=\"baddump\"")}}));
        tree_.folder("roms");
        put_file(tree_, "roms/a.v64", image_bytes(Order::byte_swapped, 1));
        put_file(tree_, "roms/alpha.zip", build_zip({{"alpha.z64", alpha}}));
        put_file(tree_, "roms/b1.bin", beta1);
        put_file(tree_, "roms/d.z64", delta);
        // Too small to be an image: it adds to the files but not to the images, which gives 5
        // files and 4 images in the JSON summary.
        put_file(tree_, "roms/readme.txt", Bytes{'h', 'i'});
    }
    std::string put(std::string_view name, std::string_view text) const
    {
        tree_.file(name, text);
        return tree_.path(name);
    }
    // Without an argument this is the folder itself, with its trailing slash; otherwise it is the
    // path of a file in it.
    std::string roms(std::string_view name = "") const { return tree_.path(std::string("roms/").append(name)); }

    TempTree tree_;
    std::string dat_;
};

// Compares the whole report, so the order of sections, games and images is fixed even with two
// jobs. Alpha's two images appear under one rom and count as one duplicate. Delta is among the
// games had although its dump is bad. The stray image makes 6 files and 5 images.
TEST_F(ScanDats, EachCatalogueInTurnThenTheImagesNoneListsAndTheSummary)
{
    put_file(tree_, "roms/stray.z64", image_bytes(Order::big_endian, 8));
    const CliRun r = run_cli({"scan", "--jobs", "2", "--dat", dat_, roms()});
    EXPECT_EQ(r.status, 1) << "an image no catalogue lists, and a bad dump";
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "System (" + dat_ +
                         "):\n"
                         "  Games had (2):\n"
                         "    Alpha\n"
                         "      Alpha.z64  big-endian  " +
                         roms("a.v64") +
                         "\n"
                         "      Alpha.z64  big-endian  " +
                         roms("alpha.zip") +
                         " (alpha.z64)\n"
                         "    Delta\n"
                         "      Delta.z64  big-endian, a bad dump  " +
                         roms("d.z64") +
                         "\n"
                         "  Games incomplete (1):\n"
                         "    Beta\n"
                         "      Beta (Disk 1).z64  big-endian  " +
                         roms("b1.bin") +
                         "\n"
                         "      Beta (Disk 2).z64  missing\n"
                         "  Games missing (1):\n"
                         "    Gamma\n"
                         "  Roms found more than once (1):\n"
                         "    Alpha, rom Alpha.z64: 2 images\n"
                         "\n"
                         "Images no DAT lists (1):\n"
                         "  " +
                         roms("stray.z64") +
                         "\n"
                         "\n"
                         "Summary: System: games 4, have 2, incomplete 1, missing 1, duplicates 1\n"
                         "         files 6, images 5, unlisted 1, errors 0\n");
}

// An empty section is left out whole, as in the report without DATs: a
// collection that holds every game of its catalogue shows only what it has.
TEST_F(ScanDats, AnEmptySectionIsLeftOut)
{
    // Seed 1 again, so the entry is for the very image that the fixture put into alpha.zip.
    const Bytes alpha = image_bytes(Order::big_endian, 1);
    const std::string dat = put("alpha.dat", xml_datafile("Alpha only", {{"Alpha", xml_rom("Alpha.z64", alpha)}}));
    // Only the one archive is scanned, so the other files of the fixture cannot add unlisted
    // images or duplicates.
    const CliRun r = run_cli({"scan", "--dat", dat, roms("alpha.zip")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Alpha only (" + dat +
                         "):\n"
                         "  Games had (1):\n"
                         "    Alpha\n"
                         "      Alpha.z64  big-endian  " +
                         roms("alpha.zip") +
                         " (alpha.z64)\n"
                         "\n"
                         "Summary: Alpha only: games 1, have 1, incomplete 0, missing 0, duplicates 0\n"
                         "         files 1, images 1, unlisted 0, errors 0\n");
    EXPECT_EQ(r.out.find("none"), std::string::npos) << r.out;
}

// The folder gains one file at a time, and the status rises from 0 to 1 to 2. The fixture's own
// folder would not do, because it already holds the bad dump.
TEST_F(ScanDats, StatusIsZeroOnlyWhenEveryImageIsListedAsAGoodDump)
{
    const std::string good = tree_.path("good");
    tree_.folder("good");
    put_file(tree_, "good/b1.bin", image_bytes(Order::big_endian, 2));
    EXPECT_EQ(run_cli({"scan", "--dat", dat_, good}).status, 0) << "missing games are no fault";
    put_file(tree_, "good/d.z64", image_bytes(Order::big_endian, 5));
    EXPECT_EQ(run_cli({"scan", "--dat", dat_, good}).status, 1) << "a bad dump";
    // The file begins with the signature of a zip entry but no archive follows, so it is reported
    // as unreadable instead of being passed over like the text file.
    tree_.file("good/broken.zip", "PK\x03\x04 not really");
    EXPECT_EQ(run_cli({"scan", "--dat", dat_, good}).status, 2) << "a file that cannot be read wins";
}

// Scripts depend on these names, so each level of the document is compared as a full set of keys.
TEST_F(ScanDats, JsonHoldsExactlyTheKeysScriptsRead)
{
    const CliRun r = run_cli({"scan", "--json", "--dat", dat_, roms()});
    const json doc = json::parse(r.out);
    EXPECT_EQ(keys_of(doc), (std::set<std::string>{"dats", "unlisted", "errors", "renames", "summary"}));
    EXPECT_EQ(keys_of(doc["summary"]), (std::set<std::string>{"files", "images", "unlisted", "errors"}));
    ASSERT_EQ(doc["dats"].size(), 1u);
    // The size of the array was asserted just above, because indexing a const json past its end is
    // not checked.
    const json& dat = doc["dats"][0];
    EXPECT_EQ(keys_of(dat), (std::set<std::string>{"name", "description", "version", "summary", "games"}));
    EXPECT_EQ(dat["name"], "System");
    EXPECT_EQ(dat["description"], "System (tests)");
    EXPECT_EQ(dat["summary"], (json{{"games", 4}, {"have", 2}, {"incomplete", 1}, {"missing", 1}, {"duplicates", 1}}));
    ASSERT_EQ(dat["games"].size(), 4u);
    const json& beta = dat["games"][1];
    EXPECT_EQ(keys_of(beta), (std::set<std::string>{"name", "roms"}));
    ASSERT_EQ(beta["roms"].size(), 2u);
    EXPECT_EQ(keys_of(beta["roms"][0]), (std::set<std::string>{"name", "size", "crc", "found"}));
    EXPECT_EQ(beta["roms"][0]["name"], "Beta (Disk 1).z64");
    EXPECT_EQ(beta["roms"][0]["size"], 1052672);
    ASSERT_EQ(beta["roms"][0]["found"].size(), 1u);
    EXPECT_EQ(beta["roms"][0]["found"][0]["file"], roms("b1.bin"));
    // Each image found carries its own list of catalogue matches, nested as in the output of
    // identify.
    EXPECT_EQ(beta["roms"][0]["found"][0]["dats"][0]["game"], "Beta");
    // A rom that is lacking has an empty "found", which is how a script tells which part of Beta
    // is missing.
    EXPECT_TRUE(beta["roms"][1]["found"].empty());
    // Totals for the run stand apart from those of each DAT, since an image is unlisted only when
    // no catalogue has it.
    EXPECT_EQ(doc["summary"], (json{{"files", 5}, {"images", 4}, {"unlisted", 0}, {"errors", 0}}));
}

// Beta is written with its second disk only, since the first was found, and Gamma is written
// whole. Delta is left out: a bad dump counts as had. The file is read back through the same
// loader that other catalogues use.
TEST_F(ScanDats, TheFixdatListsWhatIsLackingAndReadsBack)
{
    const std::string fixdat = tree_.path("fix.dat");
    const CliRun r = run_cli({"scan", "--dat", dat_, "--fixdat", fixdat, roms()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    const catalogues::Catalogue fix = catalogues::load_dat_file(fixdat);
    ASSERT_EQ(fix.games().size(), 2u);
    EXPECT_EQ(fix.text(fix.games()[0].name), "Beta");
    // The sizes of the games and roms are asserted first, so that the indexing after them stays
    // within range.
    ASSERT_EQ(fix.roms_of(fix.games()[0]).size(), 1u);
    EXPECT_EQ(fix.text(fix.roms_of(fix.games()[0])[0].name), "Beta (Disk 2).z64");
    EXPECT_EQ(fix.text(fix.games()[1].name), "Gamma");
    EXPECT_NE(fix.text(fix.header().description).find("System"), std::string_view::npos);

    // --dat reads it: the collection has none of what it lists.
    const CliRun again = run_cli({"scan", "--dat", fixdat, roms()});
    // Beta moves from incomplete to missing, because this catalogue lists only the disk that the
    // collection lacks.
    EXPECT_NE(again.out.find("Games missing (2):\n    Beta\n    Gamma\n"), std::string::npos) << again.out;
}

// The existing file must keep its content, and standard output stays empty because the refusal
// comes first. The second run shows that --fixdat without --dat is a usage error.
TEST_F(ScanDats, AFixdatOverATakenNameIsRefusedBeforeTheScan)
{
    const std::string taken = put("taken.dat", "keep me");
    const CliRun r = run_cli({"scan", "--dat", dat_, "--fixdat", taken, roms()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "qvrinfo: " + taken + ": file exists\n");
    EXPECT_EQ(read_whole(taken), "keep me");
    const CliRun usage = run_cli({"scan", "--fixdat", tree_.path("f.dat"), roms()});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("'--fixdat' needs '--dat'"), std::string::npos) << usage.err;
}

TEST_F(ScanDats, RenameGivesMatchedFilesTheirCatalogueNamesAndNeverReplaces)
{
    // Seed 3 is Beta's second disk. As the only image in its archive it gives the archive the
    // game's name, so "disk two.zip" becomes Beta.zip, while the bare b1.bin takes the rom's name.
    put_file(tree_, "roms/disk two.zip", build_zip({{"disk2.z64", image_bytes(Order::big_endian, 3)}}));
    // Occupies the name that d.z64 should receive, which forces the refusal checked below.
    put("roms/Delta.z64", "taken");
    const CliRun r = run_cli({"scan", "--rename", "--jobs", "1", "--dat", dat_, roms()});
    EXPECT_EQ(r.status, 2) << "a rename refused";
    // Bare images take their roms' names, an archive of one image its
    // game's; a name that differs in letter case alone is left.
    EXPECT_TRUE(std::filesystem::exists(file_path(roms("Alpha.z64"))));
    EXPECT_TRUE(std::filesystem::exists(file_path(roms("Beta (Disk 1).z64"))));
    EXPECT_TRUE(std::filesystem::exists(file_path(roms("Beta.zip"))));
    // The game's name would give Alpha.zip, which differs from the present name only in the case
    // of one letter.
    EXPECT_TRUE(std::filesystem::exists(file_path(roms("alpha.zip"))));
    EXPECT_FALSE(std::filesystem::exists(file_path(roms("b1.bin"))));
    EXPECT_FALSE(std::filesystem::exists(file_path(roms("disk two.zip"))));
    // The taken name keeps its file, and the image its own name.
    EXPECT_EQ(read_whole(roms("Delta.z64")), "taken");
    EXPECT_TRUE(std::filesystem::exists(file_path(roms("d.z64"))));
    EXPECT_NE(r.out.find("Renames refused (1):\n  " + roms("d.z64") + " -> " + roms("Delta.z64") + ": file exists\n"),
              std::string::npos)
        << r.out;
    // The catalogue section already shows the new path, so the report describes the folder as the
    // renames left it.
    EXPECT_NE(r.out.find("Beta (Disk 1).z64  big-endian  " + roms("Beta (Disk 1).z64")), std::string::npos) << r.out;
}

// From roms/ the name "../escaped.z64" would lead to the folder above, so that is where the test
// looks for a file that must not be there. The image keeps its old name, and the refusal makes the
// status 2.
TEST_F(ScanDats, RenameRefusesACatalogueNameThatLeavesTheFolder)
{
    const Bytes image = image_bytes(Order::big_endian, 6);
    const std::string dat = put("sly.dat", xml_datafile("Sly", {{"Sly", xml_rom("../escaped.z64", image)}}));
    put_file(tree_, "roms/sly.z64", image);
    const CliRun r = run_cli({"scan", "--rename", "--dat", dat, roms("sly.z64")});
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(std::filesystem::exists(file_path(tree_.path("escaped.z64"))));
    EXPECT_TRUE(std::filesystem::exists(file_path(roms("sly.z64"))));
    EXPECT_NE(r.out.find("no plain file name"), std::string::npos) << r.out;
}

TEST_F(ScanDats, VerifyFindsAMemberWhoseDataDoesNotGiveItsStoredCrc)
{
    // Replaces the fixture's alpha.zip with an archive whose stored CRC-32 does not belong to its
    // data. The member keeps its name, so only the checksum can give it away.
    ZipMember member{"alpha.z64", image_bytes(Order::big_endian, 1)};
    member.declared_crc = 0x12345678;
    put_file(tree_, "roms/alpha.zip", build_zip({member}));
    EXPECT_EQ(run_cli({"scan", "--dat", dat_, roms()}).out.find("could not be read"), std::string::npos)
        << "without --verify the directory's CRC-32 is trusted";
    // Now the member's data is held to the stored value, so the mismatch is reported in the scan's
    // own output and the status is 2.
    const CliRun r = run_cli({"scan", "--verify", "--dat", dat_, roms()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(roms("alpha.zip") + ": alpha.z64: damaged archive: CRC-32 mismatch"), std::string::npos)
        << r.out;
}

// Through the cache, a first and a second run give what a run without it
// gives, in text and JSON, and a read for the DAT alone never answers
// --verify: the member whose data does not give its stored CRC-32 is found
// though a scan without --verify trusted it just before.
TEST_F(ScanDats, TheCacheGivesEachReportAsARunWithoutIt)
{
    // The data is Alpha's, yet the stored checksum is another, so plain and verifying runs must
    // judge this member differently. That makes an answer wrongly carried over from one to the
    // other visible.
    ZipMember member{"bad.z64", image_bytes(Order::big_endian, 1)};
    member.declared_crc = 0x12345678;
    put_file(tree_, "roms/bad.zip", build_zip({member}));
    // Files changed within the file system's clock tick before a run are read again by the next.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    // The order matters: the scans and the identify runs without --verify come before their
    // verifying forms, so whatever they leave in the cache is there when the stricter run starts.
    // Text and JSON alternate over the same files, and one command has no DAT at all.
    const std::vector<std::vector<std::string>> commands = {
        {"scan", "--dat", dat_, roms()},
        {"scan", "--json", "--dat", dat_, roms()},
        {"scan", "--dat", dat_, "--verify", roms()},
        {"scan", "--json", "--dat", dat_, "--verify", roms()},
        {"scan", "--verify", roms()},
        {"identify", "--dat", dat_, roms("a.v64"), roms("alpha.zip"), roms("bad.zip")},
        {"identify", "--json", "--dat", dat_, roms("a.v64"), roms("alpha.zip"), roms("bad.zip")},
        {"identify", "--dat", dat_, "--verify", roms("alpha.zip"), roms("bad.zip")},
        {"identify", "--json", "--dat", dat_, "--verify", roms("alpha.zip"), roms("bad.zip")},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command_text(command));
        std::vector<std::string> uncached = command;
        // The option goes in at position 1, directly after the command word, which has to stay
        // first.
        uncached.insert(uncached.begin() + 1, "--no-cache");
        const CliRun truth = run_cli(uncached);
        // The first run may already find entries left by earlier commands, and the second also
        // those of the first. Output, errors and status must equal the uncached run both times.
        for (const char* run : {"first", "second"}) {
            const CliRun cached = run_cli(command);
            EXPECT_EQ(cached.out, truth.out) << run;
            EXPECT_EQ(cached.err, truth.err) << run;
            EXPECT_EQ(cached.status, truth.status) << run;
        }
    }
    // Equal results alone would also come from two runs that both missed the damage. This last run
    // through the cache makes sure that the mismatch is actually reported.
    const CliRun verified = run_cli({"scan", "--verify", "--dat", dat_, roms()});
    EXPECT_NE(verified.out.find(roms("bad.zip") + ": bad.z64: damaged archive: CRC-32 mismatch"), std::string::npos)
        << verified.out;
}

} // namespace
} // namespace qvr::test
