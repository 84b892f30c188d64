// identify --dat: each image followed by what each loaded catalogue says of
// it, in either byte order, bare or zipped; the statuses; the JSON keys.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "catalogues/hex_text.hpp"
#include "images/digest_checks.hpp"
#include "support/cli_files.hpp"
#include "support/cli_run.hpp"
#include "support/crc_collision.hpp"
#include "support/dat_text.hpp"

namespace qvr::test {
namespace {

using nlohmann::json;

// Collects what follows the label on each DAT line of a text report, in the order printed. The
// label "DAT         : " is 14 characters long, hence substr(14). Comparing the whole vector
// therefore also catches an extra, absent or reordered line.
std::vector<std::string> dat_lines(const std::string& out)
{
    std::vector<std::string> found;
    for (const std::string& line : lines_of(out))
        if (line.starts_with("DAT         : "))
            found.push_back(line.substr(14));
    return found;
}

// Past the checked megabyte, so that bytes changed there leave the
// header's checksums intact.
Bytes image_bytes(Order order, std::uint32_t seed = 1)
{
    ImageRecipe recipe;
    recipe.order = order;
    recipe.seed = seed;
    // Leaves 0x1000 bytes past checked_end. The CRC collision test changes a byte at checked_end +
    // 0x10, which needs this room.
    recipe.size = checked_end + 0x1000;
    return build_image(recipe);
}

// GoogleTest builds a new fixture for each test, so tests can reuse names such as a.z64 without
// meeting each other's files.
class IdentifyDats : public ::testing::Test {
protected:
    IdentifyDats() : big_endian_(image_bytes(Order::big_endian))
    {
        // Alpha is the default seed 1, the same bytes as big_endian_, and Beta is seed 9. A test
        // that wants an image outside this catalogue must take another seed, as those with 4 and 5
        // do.
        dat_ = put("system.dat",
                   xml_datafile("System", {{"Alpha", xml_rom("Alpha.z64", big_endian_)},
                                           {"Beta", xml_rom("Beta.z64", image_bytes(Order::big_endian, 9))}}));
    }
    // Writes the text into the test's folder and returns its full path, ready to go on a command
    // line.
    std::string put(std::string_view name, std::string_view text) const
    {
        tree_.file(name, text);
        return tree_.path(name);
    }
    // Wraps the data in an archive of one member, whose name is chosen apart from the archive's
    // own.
    std::string put_zip(std::string_view name, std::string_view member, const Bytes& data) const
    {
        return put_file(tree_, name, build_zip({{std::string(member), data}}));
    }

    TempTree tree_;
    Bytes big_endian_;
    std::string dat_;
};

// The recipe and seed stay the same while the byte order changes, so all six files hold the image
// that the catalogue lists once, in big-endian form.
TEST_F(IdentifyDats, EveryByteOrderBareOrZippedMatchesTheBigEndianEntry)
{
    for (const Order order : {Order::big_endian, Order::byte_swapped, Order::little_endian}) {
        SCOPED_TRACE(static_cast<int>(order));
        const Bytes bytes = image_bytes(order);
        // Both files are written before the inner loop starts, and each order writes them again
        // under the same two names.
        for (const std::string& file : {put_file(tree_, "image.bin", bytes), put_zip("image.zip", "m.bin", bytes)}) {
            const CliRun r = run_cli({"identify", "--dat", dat_, file});
            EXPECT_EQ(r.status, 0) << r.err;
            // The last words name the form that matched the entry, not the order of the file, so a
            // byte-swapped file is reported as big-endian here too.
            EXPECT_EQ(dat_lines(r.out), std::vector<std::string>{"System: Alpha, rom Alpha.z64, big-endian"});
        }
    }
}

// Here the entry is computed from the byte-swapped bytes themselves, so the match is on the file
// as it stands and the report says "as stored" with the order in brackets.
TEST_F(IdentifyDats, ADatListingTheByteSwappedFileMatchesItAsStored)
{
    const Bytes swapped = image_bytes(Order::byte_swapped);
    const std::string v64_dat = put("v64.dat", xml_datafile("V64 set", {{"Alpha", xml_rom("Alpha.v64", swapped)}}));
    const CliRun r = run_cli({"identify", "--dat", v64_dat, put_file(tree_, "a.v64", swapped)});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dat_lines(r.out), std::vector<std::string>{"V64 set: Alpha, rom Alpha.v64, as stored (byte-swapped)"});
}

TEST_F(IdentifyDats, SeveralDatsClonesAndImagesNoneLists)
{
    // A catalogue in the clrmamepro text form, beside the XML ones. Parent and Clone give the same
    // size and CRC-32, so one image must match two games of one DAT.
    const std::string clones =
        put("clones.dat",
            "clrmamepro ( name Clones )\n"
            "game ( name Parent rom ( name p.z64 size " +
                std::to_string(big_endian_.size()) + " crc " + crc_hex(crc32_of(big_endian_)) +
                " ) )\n"
                "game ( name Clone rom ( name c.z64 size " +
                std::to_string(big_endian_.size()) + " crc " + crc_hex(crc32_of(big_endian_)) + " ) )\n");
    const std::string empty = put("empty.dat", xml_datafile("Empty", {}));
    // Lines come out in the order of the --dat options, and a DAT with two matches gives two
    // lines. Status 0 needs only some catalogue to list the image: Empty does not, and still gets
    // its own line.
    const CliRun listed =
        run_cli({"identify", "--dat", dat_, "--dat", clones, "--dat", empty, put_file(tree_, "a.z64", big_endian_)});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(
        dat_lines(listed.out),
        (std::vector<std::string>{"System: Alpha, rom Alpha.z64, big-endian", "Clones: Parent, rom p.z64, big-endian",
                                  "Clones: Clone, rom c.z64, big-endian", "Empty: not listed"}));

    // Seed 5 is neither Alpha (1) nor Beta (9), so no catalogue lists it and the status becomes 1.
    const CliRun unlisted = run_cli(
        {"identify", "--dat", dat_, "--dat", empty, put_file(tree_, "other.z64", image_bytes(Order::big_endian, 5))});
    EXPECT_EQ(unlisted.status, 1);
    EXPECT_EQ(dat_lines(unlisted.out), (std::vector<std::string>{"System: not listed", "Empty: not listed"}));
}

// Both entries carry the right size and CRC-32 of the image, so the status attribute alone decides
// the outcome.
TEST_F(IdentifyDats, BadDumpsAreFlaggedAndNodumpsNeverMatch)
{
    const std::string bad =
        put("bad.dat", xml_datafile("Bad", {{"Alpha", xml_rom("a.z64", big_endian_, "status=\"baddump\"")}}));
    const std::string file = put_file(tree_, "a.z64", big_endian_);
    const CliRun r = run_cli({"identify", "--dat", bad, file});
    // A match with a bad dump is still reported by game and rom, yet the status is 1, as for an
    // image no DAT lists.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dat_lines(r.out), std::vector<std::string>{"Bad: Alpha, rom a.z64, big-endian, a bad dump"});
    const std::string none =
        put("none.dat", xml_datafile("None", {{"Alpha", xml_rom("a.z64", big_endian_, "status=\"nodump\"")}}));
    EXPECT_EQ(dat_lines(run_cli({"identify", "--dat", none, file}).out), std::vector<std::string>{"None: not listed"});
}

// A file of the same size and CRC-32 as the listed one: only --verify,
// holding the SHA-1 the DAT gives, tells it is not that rom.
TEST_F(IdentifyDats, VerifyingTellsACrcCollisionFromTheListedRom)
{
    // The changed byte makes the content differ, since XOR with a value other than zero alters it,
    // and force_crc32 then brings the checksum back to the listed one. The length stays the same.
    Bytes collision = big_endian_;
    collision[checked_end + 0x10] ^= 0x55;
    force_crc32(collision, crc32_of(big_endian_));
    // Without equal checksums the file would simply be unlisted, and the rest of the test would
    // show nothing about --verify.
    ASSERT_EQ(crc32_of(collision), crc32_of(big_endian_));
    // Both digests have to be requested, because the next two lines dereference them without a
    // check.
    const ContentDigest listed = digest_of(big_endian_, {.md5 = true, .sha1 = true});
    const std::string sha1 = catalogues::hex_text(*listed.sha1);
    const std::string md5 = catalogues::hex_text(*listed.md5);
    const std::string dat =
        put("hashed.dat",
            xml_datafile("Hashed",
                         {{"Alpha", xml_rom("a.z64", big_endian_, "md5=\"" + md5 + "\" sha1=\"" + sha1 + "\"")}}));
    const std::string good = put_file(tree_, "good.z64", big_endian_);
    const std::string other = put_file(tree_, "other.z64", collision);

    EXPECT_EQ(run_cli({"identify", "--dat", dat, other}).status, 0) << "size and CRC-32 alone agree";
    const CliRun verified = run_cli({"identify", "--verify", "--dat", dat, good});
    EXPECT_EQ(verified.status, 0);
    EXPECT_EQ(dat_lines(verified.out),
              std::vector<std::string>{"Hashed: Alpha, rom a.z64, big-endian, MD5 SHA-1 agree"});
    // The entry is still named, because size and CRC-32 lead to it, but the differing hashes turn
    // the line into a refusal and the status from 0 into 1.
    const CliRun refused = run_cli({"identify", "--verify", "--dat", dat, other});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(dat_lines(refused.out),
              std::vector<std::string>{"Hashed: Alpha, rom a.z64, big-endian, but its MD5 SHA-1 differ: not this rom"});
}

// Homebrew puts anything in the first four bytes: the order found by the
// boot code gives the big-endian form the DAT lists.
TEST_F(IdentifyDats, AnOrderFoundByTheBootCodeMatchesTooInTheBigEndianForm)
{
    ImageRecipe recipe;
    recipe.size = checked_end + 0x1000;
    Bytes big_endian = build_big_endian(recipe);
    // The first four bytes are replaced before the swapped copy and the catalogue entry are made,
    // so both derive from the same altered image. Changing them later would leave the entry's
    // CRC-32 behind.
    big_endian[0] = 0x12;
    big_endian[1] = 0x34;
    big_endian[2] = 0x56;
    big_endian[3] = 0x78;
    Bytes swapped = big_endian;
    reorder(swapped, Order::byte_swapped);
    const std::string dat = put("homebrew.dat", xml_datafile("Homebrew", {{"Demo", xml_rom("demo.z64", big_endian)}}));
    for (const Bytes& file : {big_endian, swapped}) {
        const CliRun r = run_cli({"identify", "--dat", dat, put_file(tree_, "demo.bin", file)});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(dat_lines(r.out), std::vector<std::string>{"Homebrew: Demo, rom demo.z64, big-endian"});
    }
}

// One image is listed and the other path does not exist, which shows that a failed image still
// takes its place in the array.
TEST_F(IdentifyDats, JsonGivesEachImageItsDatsWithExactlyTheirKeys)
{
    const std::string file = put_file(tree_, "a.v64", image_bytes(Order::byte_swapped));
    const std::string missing = tree_.path("absent.z64");
    for (const bool verify : {false, true}) {
        SCOPED_TRACE(verify);
        std::vector<std::string> args = {"identify", "--json", "--dat", dat_, file, missing};
        if (verify)
            args.emplace_back("--verify");
        const CliRun r = run_cli(args);
        // The absent file sets the status to 2 with or without --verify, although the first image
        // is listed.
        EXPECT_EQ(r.status, 2);
        const nlohmann::json doc = nlohmann::json::parse(r.out);
        // The sizes are asserted before indexing, because operator[] on a const json does not
        // check its bounds.
        ASSERT_EQ(doc.size(), 2u);
        const nlohmann::json& dats = doc[0]["dats"];
        ASSERT_EQ(dats.size(), 1u);
        std::set<std::string> keys;
        for (const auto& [key, value] : dats[0].items())
            keys.insert(key);
        // Comparing sets makes an added key fail as well as a lost one, whatever order the keys
        // are written in.
        EXPECT_EQ(keys, (std::set<std::string>{"dat", "game", "rom", "form", "status", "verified"}));
        EXPECT_EQ(dats[0]["dat"], "System");
        EXPECT_EQ(dats[0]["game"], "Alpha");
        EXPECT_EQ(dats[0]["rom"], "Alpha.z64");
        EXPECT_EQ(dats[0]["form"], "big-endian");
        EXPECT_EQ(dats[0]["status"], "listed");
        // Null means that no verification was asked for. An empty array means that it was, but no
        // hash was compared: the entry for Alpha is made without md5 or sha1 attributes.
        EXPECT_EQ(dats[0]["verified"], verify ? nlohmann::json::array() : nlohmann::json(nullptr));
        // An image that could not be read has null for its DATs, not an empty array.
        EXPECT_TRUE(doc[1]["dats"].is_null());
    }
    // An unlisted image still gets one object for each DAT, here with a null game and the status
    // "not listed".
    const CliRun unlisted =
        run_cli({"identify", "--json", "--dat", dat_, put_file(tree_, "o.z64", image_bytes(Order::big_endian, 4))});
    const nlohmann::json entry = nlohmann::json::parse(unlisted.out)[0]["dats"][0];
    EXPECT_TRUE(entry["game"].is_null());
    EXPECT_EQ(entry["status"], "not listed");
}

// Without a DAT, --verify reads each archive member whole and holds it to
// its stored CRC-32; the report is otherwise the one without it.
TEST_F(IdentifyDats, VerifyAloneChecksArchiveMembersWhole)
{
    const Bytes image = image_bytes(Order::big_endian);
    const std::string sound = put_zip("sound.zip", "m.z64", image);
    ZipMember member{"m.z64", image};
    // Flipping the lowest bit gives a stored CRC-32 that is certain to differ from that of the
    // data.
    member.declared_crc = crc32_of(image) ^ 1;
    const std::string damaged = put_file(tree_, "damaged.zip", build_zip({member}));
    const CliRun plain = run_cli({"identify", sound, damaged});
    const CliRun verified = run_cli({"identify", "--verify", sound, damaged});
    EXPECT_EQ(plain.status, 1) << "intact, and in no catalogue";
    EXPECT_EQ(plain.err, "");
    EXPECT_EQ(verified.status, 2);
    EXPECT_EQ(verified.err, "qvrinfo: " + damaged + ": m.z64: damaged archive: CRC-32 mismatch\n");
    EXPECT_EQ(dat_lines(verified.out), std::vector<std::string>{});
    // The sound archive comes first on the command line and the damaged one adds nothing to
    // standard output under --verify, so the verified output must be the opening part of the plain
    // one. Swapping the two arguments would break this check.
    EXPECT_TRUE(plain.out.starts_with(verified.out)) << "the sound archive's report is the same";
    const json doc = json::parse(run_cli({"identify", "--json", "--verify", sound}).out);
    // Without --dat the key is absent altogether, unlike the null given for an unreadable image
    // when a DAT is loaded.
    EXPECT_FALSE(doc[0].contains("dats"));
}

// The first DAT is good and the second is not, so one bad catalogue is enough to stop the command.
TEST_F(IdentifyDats, ADatThatCannotBeReadStopsTheCommandBeforeAnyImage)
{
    const std::string bad = put("bad.dat", "<datafile>\n<game name=\"g\">\n<rom name=\"r\" crc=\"00000000\"/>");
    // The loop variable hides the json type alias within this loop.
    for (const bool json : {false, true}) {
        std::vector<std::string> args = {"identify", "--dat", dat_, "--dat", bad, tree_.path("absent.z64")};
        if (json)
            args.emplace_back("--json");
        const CliRun r = run_cli(args);
        EXPECT_EQ(r.status, 2);
        // This holds with --json too: standard output stays empty and does not become an empty
        // array.
        EXPECT_EQ(r.out, "");
        // The image named is never looked at: its own error would follow.
        EXPECT_EQ(r.err, "qvrinfo: " + bad + ": line 3: a rom without a size\n");
    }
}

} // namespace
} // namespace qvr::test
