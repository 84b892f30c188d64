// Both DAT formats read into the same catalogue, plain and zipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogues/dat_file.hpp"
#include "catalogues/hex_text.hpp"
#include "support/cli_files.hpp"
#include "support/dat_text.hpp"
#include "support/image_builder.hpp"
#include "support/temp_tree.hpp"

namespace qvr::test {
namespace {

using catalogues::Catalogue;
using catalogues::RomStatus;

// The delimiter "dat" is needed because the text itself holds a parenthesis followed by a quote,
// as in "Alpha (Europe)", which would end a plain raw string. The details are there to be checked:
// hashes in mixed case, a machine element read as a game, an escaped ampersand, a game without a
// description, a rom of size 0 and a nodump rom without a CRC-32. A change here needs the same
// change in text_dat and in expect_test_system.
constexpr std::string_view xml_dat = R"dat(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE datafile PUBLIC "-//Test//DTD Datafile//EN" "http://example.invalid/datafile.dtd">
<datafile>
  <header>
    <name>Test System</name>
    <description>Test System (20270101)</description>
    <version>20270101</version>
    <author>the tests</author>
  </header>
  <game name="Alpha (Europe)">
    <description>Alpha (Europe)</description>
    <rom name="Alpha (Europe).z64" size="8388608" crc="1A2B3C4D" md5="0123456789ABCDEF0123456789abcdef" sha1="00112233445566778899AABBCCDDEEFF00112233" status="verified"/>
  </game>
  <machine name="Beta &amp; Gamma">
    <rom name="b1.bin" size="16" crc="deadbeef" status="baddump"/>
    <rom name="b2.bin" size="0" crc="00000000" sha256="000102030405060708090a0b0c0d0e0f101112131415161718191A1B1C1D1E1F"/>
    <rom name="b3.bin" size="1024" status="nodump"/>
  </machine>
</datafile>
)dat";

// Holds the same facts as xml_dat in the bracketed format, with the layout varied: tabs and
// spaces, one CRLF line end, brackets with no blank before them, and names with and without
// quotes. A rom's status comes as "flags verified", "flags baddump" and "status nodump", so both
// keywords have to lead to the same field. The ampersand stands as itself, since this format has
// no entities to expand.
constexpr std::string_view text_dat =
    "clrmamepro (\n"
    "\tname \"Test System\"\n"
    "\tdescription \"Test System (20270101)\"\n"
    "\tversion 20270101\n"
    "\tauthor \"the tests\"\n"
    ")\n\n"
    "game (\n"
    "\tname \"Alpha (Europe)\"\n"
    "\tdescription \"Alpha (Europe)\"\n"
    "\trom ( name \"Alpha (Europe).z64\" size 8388608 crc 1A2B3C4D md5 "
    "0123456789ABCDEF0123456789abcdef sha1 00112233445566778899AABBCCDDEEFF00112233 "
    "flags verified )\n"
    ")\r\n"
    "machine(name \"Beta & Gamma\" rom(name b1.bin size 16 crc deadbeef flags baddump)"
    "rom ( name b2.bin size 0 crc 00000000 sha256 "
    "000102030405060708090a0b0c0d0e0f101112131415161718191A1B1C1D1E1F )\n"
    "  rom\t(\tname b3.bin size 1024 status nodump ) )\n";

// Hashes are kept in the catalogue as raw bytes behind a TextRef, so they are turned into
// lowercase hex before they are compared. The expected strings must therefore be in lowercase,
// whatever the DAT used.
std::string hex_of(const Catalogue& catalogue, catalogues::TextRef ref)
{
    return catalogues::hex_text(catalogue.bytes(ref));
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves this function alone and
// not the test that called it; it stops here so that the indexing below does not run past a short
// list.
void expect_test_system(const Catalogue& dat)
{
    EXPECT_EQ(dat.text(dat.header().name), "Test System");
    EXPECT_EQ(dat.text(dat.header().description), "Test System (20270101)");
    EXPECT_EQ(dat.text(dat.header().version), "20270101");
    EXPECT_EQ(dat.text(dat.header().author), "the tests");
    ASSERT_EQ(dat.games().size(), 2u);
    EXPECT_EQ(dat.text(dat.games()[0].name), "Alpha (Europe)");
    EXPECT_EQ(dat.text(dat.games()[0].description), "Alpha (Europe)");
    EXPECT_EQ(dat.text(dat.games()[1].name), "Beta & Gamma");
    // A game without a description keeps an empty one; its name is not copied into it.
    EXPECT_EQ(dat.games()[1].description.length, 0u);

    const auto alpha = dat.roms_of(dat.games()[0]);
    ASSERT_EQ(alpha.size(), 1u);
    EXPECT_EQ(dat.text(alpha[0].name), "Alpha (Europe).z64");
    EXPECT_EQ(alpha[0].size, 8388608u);
    EXPECT_EQ(alpha[0].crc, 0x1A2B3C4Du);
    // Hashes in either case are the same bytes.
    EXPECT_EQ(hex_of(dat, alpha[0].md5), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(hex_of(dat, alpha[0].sha1), "00112233445566778899aabbccddeeff00112233");
    EXPECT_EQ(alpha[0].sha256.length, 0u);
    EXPECT_EQ(alpha[0].status, RomStatus::verified);
    // A rom points back to its game by index, so this is 0 for Alpha's rom and 1 for the roms of
    // Beta & Gamma.
    EXPECT_EQ(alpha[0].game, 0u);

    const auto beta = dat.roms_of(dat.games()[1]);
    ASSERT_EQ(beta.size(), 3u);
    EXPECT_EQ(beta[0].crc, 0xDEADBEEFu);
    EXPECT_EQ(beta[0].status, RomStatus::baddump);
    EXPECT_EQ(beta[1].size, 0u);
    EXPECT_EQ(hex_of(dat, beta[1].sha256), "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    EXPECT_EQ(beta[2].status, RomStatus::nodump);
    // An absent CRC-32 is told apart by has_crc and not by a value of zero, because zero is a real
    // value: b2.bin, with size 0, gives 00000000.
    EXPECT_FALSE(beta[2].has_crc);
    EXPECT_EQ(beta[2].game, 1u);
    // One rom with a SHA-256, here b2.bin, is enough to make this true for the whole catalogue.
    EXPECT_TRUE(dat.gives_sha256());

    // The index holds every rom but the nodump one.
    EXPECT_EQ(dat.index().find(16, 0xDEADBEEF).size(), 1u);
    EXPECT_EQ(dat.index().find(8388608, 0x1A2B3C4D).size(), 1u);
    // Zero is the key b3.bin would be found under if its missing CRC-32 were indexed as a number.
    EXPECT_TRUE(dat.index().find(1024, 0).empty());
    // The size is part of the key: b1.bin's CRC-32 with 17 bytes in place of 16 finds nothing.
    EXPECT_TRUE(dat.index().find(17, 0xDEADBEEF).empty());
}

TEST(DatReaders, BothFormatsGiveTheSameCatalogue)
{
    for (const std::string_view text : {xml_dat, text_dat}) {
        // The checks below are the same lines for both formats, so a failure needs the start of
        // the text to show which of them was being read.
        SCOPED_TRACE(text.substr(0, 20));
        expect_test_system(read_dat_text(text));
    }
}

TEST(DatReaders, ByteOrderMarkBlankLinesAndEmptyHashesAreAccepted)
{
    // There is no XML declaration here, since XML allows one only at the very start and the blank
    // lines would come before it. An empty md5 or sha1 counts as not given and is not a hash of
    // the wrong length.
    const std::string xml =
        "\xEF\xBB\xBF\n\n<datafile><game name=\"g\"><rom name=\"r\" size=\"4\" crc=\"0000000A\" "
        "md5=\"\" sha1=\"\"/></game></datafile>";
    const Catalogue dat = read_dat_text(xml);
    ASSERT_EQ(dat.roms().size(), 1u);
    // The rom does have a CRC-32, so zero here also shows that hashes() leaves the CRC-32 out.
    EXPECT_EQ(dat.roms()[0].hashes(), 0);
    EXPECT_EQ(read_dat_text("\xEF\xBB\xBFgame ( name g rom ( name r size 4 crc 0000000a ) )").roms().size(), 1u);
}

TEST(DatReaders, ClonesSharingARomAreIndexedTogether)
{
    // The first two roms share size 64 and CRC-32 11111111, so one lookup has to return both. The
    // indexes run through the whole catalogue and not within a game, and come back in file order:
    // 0 for p.z64, then 1 for c.z64.
    const Catalogue dat = read_dat_text(R"dat(<datafile>
<game name="Parent"><rom name="p.z64" size="64" crc="11111111"/></game>
<game name="Clone" cloneof="Parent"><rom name="c.z64" size="64" crc="11111111"/></game>
<game name="Other"><rom name="o.z64" size="64" crc="22222222"/></game>
</datafile>)dat");
    const auto keys = dat.index().find(64, 0x11111111);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].rom, 0u);
    EXPECT_EQ(keys[1].rom, 1u);
}

// Bigger than the reader's chunks, so that tokens and elements straddle them.
std::string many_games(bool xml, std::size_t count)
{
    // The number i serves as game name, rom name, size and CRC-32 at once, with one rom to a game.
    // Rom i thus belongs to game i and can be looked up without a table: rom 777 has size 777 and
    // CRC-32 777, written 00000309.
    std::string text = xml ? "<datafile>\n" : "clrmamepro ( name many )\n";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const std::string crc = crc_hex(static_cast<std::uint32_t>(i));
        for (const std::string& part :
             xml ? std::vector<std::string>{"<game name=\"Game ", n, "\"><rom name=\"", n, ".z64\" size=\"", n,
                                            "\" crc=\"", crc, "\"/></game>\n"}
                 : std::vector<std::string>{"game ( name \"Game ", n, "\" rom ( name ", n, ".z64 size ", n, " crc ",
                                            crc, " ) )\n"})
            text += part;
    }
    return xml ? text + "</datafile>\n" : text;
}

TEST(DatReaders, ManyGamesReadInOrderAndStayWithinThreeTimesTheirText)
{
    for (const bool xml : {true, false}) {
        SCOPED_TRACE(xml ? "xml" : "text");
        const std::string text = many_games(xml, 20000);
        const Catalogue dat = read_dat_text(text);
        ASSERT_EQ(dat.games().size(), 20000u);
        EXPECT_EQ(dat.text(dat.games()[12345].name), "Game 12345");
        EXPECT_EQ(dat.text(dat.roms()[19999].name), "19999.z64");
        ASSERT_EQ(dat.index().find(777, 777).size(), 1u);
        EXPECT_EQ(dat.index().find(777, 777)[0].rom, 777u);
        // The bound is tightest for the bracketed format, which says the same in fewer bytes. A
        // game with a five-digit number takes 74 bytes there and 83 in XML, so the catalogue may
        // use about 222 bytes for it, index included if memory() counts it.
        EXPECT_LE(dat.memory(), 3 * text.size());
    }
}

// Googletest builds a new fixture for each test, so file names may be used again in another test
// without meeting files left by the first.
class DatFiles : public ::testing::Test {
protected:
    std::string put(std::string_view name, std::string_view text) const
    {
        tree_.file(name, text);
        return tree_.path(name);
    }
    std::string put_zip(std::string_view name, const std::vector<ZipMember>& members) const
    {
        return put_file(tree_, name, build_zip(members));
    }
    static Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

    // The message load_dat_file gives, past the file's name.
    static std::string error_of(const std::string& path)
    {
        // A load that succeeds gives an empty string, which no expected message equals, so a
        // missing fault fails the test. An exception of another type is not caught and fails the
        // test as well.
        try {
            catalogues::load_dat_file(path);
        } catch (const catalogues::DatFileError& error) {
            const std::string message = error.what();
            // A message that does not begin with the path gets a prefix, so it cannot match by
            // chance. For an absent file, the path followed by ": no such file or directory" comes
            // back as ": no such file or directory".
            return message.rfind(path, 0) == 0 ? message.substr(path.size()) : "(not named) " + message;
        }
        return "";
    }

    TempTree tree_;
};

TEST_F(DatFiles, PlainAndZippedInEitherFormat)
{
    expect_test_system(catalogues::load_dat_file(put("plain.dat", xml_dat)));
    expect_test_system(catalogues::load_dat_file(put("plain.txt", text_dat)));
    // The DAT is picked by its extension, past a readme that would not parse. The format inside is
    // found from the content, since a .dat member holds the bracketed text here and plain.dat held
    // XML.
    expect_test_system(catalogues::load_dat_file(
        put_zip("deflated.zip", {{"readme.txt", bytes("not this")}, {"Test System.dat", bytes(text_dat)}})));
    // The extension in capitals has to be accepted too.
    ZipMember stored{"Test System (20270101).XML", bytes(xml_dat)};
    stored.deflate = false;
    expect_test_system(catalogues::load_dat_file(put_zip("stored.zip", {stored})));
}

TEST_F(DatFiles, FaultsNameTheFileTheMemberAndWhere)
{
    EXPECT_EQ(error_of(tree_.path("absent.dat")), ": no such file or directory");
    EXPECT_EQ(error_of(put("bad.dat", "<datafile>\n<game name=\"g\">\n<rom name=\"r\" crc=\"00000000\"/>")),
              ": line 3: a rom without a size");
    // Inside an archive the line is counted from the start of the member, and the member's name
    // comes in brackets before it.
    EXPECT_EQ(error_of(put_zip("bad.zip", {{"inner.dat", bytes("game ( name g\nrom ( name r size 1 crc 0 ) )")}})),
              " (inner.dat): line 2: a CRC-32 of the wrong length (1 digits, not 8)");
    // The content is a good DAT, so the extension alone rules it out.
    EXPECT_EQ(error_of(put_zip("none.zip", {{"a.txt", bytes(text_dat)}})),
              ": an archive without a .dat or .xml member");
    // Both members would load and even give the same catalogue; the archive is still refused, with
    // no choice made between them.
    EXPECT_EQ(error_of(put_zip("two.zip", {{"a.dat", bytes(text_dat)}, {"b.xml", bytes(xml_dat)}})),
              ": an archive with more than one .dat or .xml member");
    // The text itself is sound, so the wrong declared checksum is the sole cause of the fault.
    ZipMember wrong_crc{"a.dat", bytes(text_dat)};
    wrong_crc.declared_crc = 0x12345678;
    EXPECT_EQ(error_of(put_zip("crc.zip", {wrong_crc})), " (a.dat): damaged archive: CRC-32 mismatch in member a.dat");
}

} // namespace
} // namespace qvr::test
