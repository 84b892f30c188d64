// The XML format read in pieces at once, as every core reads a large DAT:
// the same catalogue as one parse from the start, or the same first fault
// on the same line.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "catalogues/xml_pieces.hpp"
#include "support/dat_rules.hpp"
#include "support/dat_text.hpp"

namespace qvr::test {
namespace {

std::span<const std::uint8_t> bytes_of(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string one_parse(const std::string& text) { return fuzz::read_as_text(bytes_of(text), {}); }
std::string in_pieces(const std::string& text) { return fuzz::read_as_text(bytes_of(text), fuzz::in_small_pieces()); }

// Games of two roms each, one a line, so that there are many places to cut.
std::string games(int first, int count)
{
    std::string text;
    for (int g = first; g < first + count; ++g) {
        const std::string n = std::to_string(g);
        const std::string crc = crc_hex(static_cast<std::uint32_t>(g));
        const std::string md5(32, static_cast<char>('a' + g % 6));
        // The clones share their parent's second rom.
        const std::string shared_crc = crc_hex(g % 3 == 1 ? 0 : static_cast<std::uint32_t>(1000 + g));
        for (const std::string_view part :
             {std::string_view("\t<game name=\"Game "), std::string_view(n), std::string_view("\""),
              std::string_view(g % 3 == 1 ? " cloneof=\"Game 0\"" : ""), std::string_view(">\n\t\t<description>Game "),
              std::string_view(n), std::string_view(" (Europe)</description>\n\t\t<rom name=\""), std::string_view(n),
              std::string_view(".z64\" size=\""), std::string_view(n), std::string_view("\" crc=\""),
              std::string_view(crc), std::string_view("\" md5=\""), std::string_view(md5),
              std::string_view("\"/>\n\t\t<rom name=\"shared.bin\" size=\"64\" crc=\""), std::string_view(shared_crc),
              std::string_view(g % 5 == 4 ? "\" status=\"nodump" : ""), std::string_view("\"/>\n\t</game>\n")})
            text += part;
    }
    return text;
}

std::string datafile(const std::string& inside)
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile SYSTEM \"datafile.dtd\">\n<datafile>\n" + inside +
           "</datafile>\n";
}

TEST(DatPieces, ACleanFileIsCutAndJoinedIntoTheSameCatalogue)
{
    // The header after the games and a SHA-256 only in the last game, so
    // that what a later piece finds has to reach the joined catalogue; a
    // byte-order mark and a DOCTYPE in the head that each piece follows.
    const std::string text =
        "\xEF\xBB\xBF" +
        datafile(games(0, 30) + "\t<header>\n\t\t<name>Late Header</name>\n\t\t<version>2</version>\n\t</header>\n" +
                 games(30, 9) + "\t<game name=\"Last\">\n\t\t<rom name=\"l\" size=\"1\" crc=\"00000001\" sha256=\"" +
                 std::string(64, 'e') + "\"/>\n\t</game>\n");
    std::vector<std::uint8_t> file(text.begin(), text.end());
    const std::optional<catalogues::Catalogue> joined = catalogues::read_xml_in_pieces(file, 4, 256);
    ASSERT_TRUE(joined.has_value()) << "not cut";
    const catalogues::Catalogue whole = read_dat_text(text);
    EXPECT_EQ(fuzz::catalogue_text(*joined), fuzz::catalogue_text(whole));
    EXPECT_EQ(whole.games().size(), 40u);
    EXPECT_EQ(whole.text(whole.header().name), "Late Header");
    EXPECT_TRUE(whole.gives_sha256());
}

struct PieceCase {
    std::string name;
    std::string text;
    std::string one_parse; // what one parse gives: a fault, or a line its catalogue holds
};

std::vector<PieceCase> piece_cases()
{
    const std::string crlf_games = [] {
        std::string text = games(0, 12);
        std::string out;
        for (const char c : text)
            out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    }();
    return {
        {"a cut inside a comment", datafile(games(0, 6) + "<!--\n" + games(100, 6) + "-->\n" + games(6, 6)),
         "[Game 6][Game 6 (Europe)] 12 2\n"},
        {"a cut inside a description's CDATA",
         datafile(games(0, 6) + "\t<game name=\"C\">\n\t\t<description><![CDATA[\n" + games(100, 6) +
                  "]]></description>\n\t</game>\n" + games(6, 6)),
         "[Game 6][Game 6 (Europe)] 12 2\n"},
        {"games inside a game", datafile(games(0, 4) + "\t<game name=\"Outer\">\n" + games(100, 8) + "\t</game>\n"),
         "[Outer][] 8 0\n"},
        {"Windows line ends", datafile(crlf_games), "[Game 11][Game 11 (Europe)] 22 2\n"},
        {"attribute defaults declared in the head",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile [\n<!ATTLIST rom status CDATA \"baddump\">\n]>\n<datafile>\n" +
             games(0, 12) + "</datafile>\n",
         "[11.z64] 11 11 11 2 1{" + std::string(32, 'f') + "}{}{} 22\n"},
        {"a fault in the last piece",
         datafile(games(0, 12) + "\t<game name=\"g\">\n\t\t<rom name=\"r\" crc=\"00000000\"/>\n"),
         "fault: line 65: a rom without a size"},
        {"two faults in different pieces",
         datafile(games(0, 3) + "\t<game>\n\t</game>\n" + games(3, 9) + "\t<game name=\"g\">\n\t\t<rom/>\n\t</game>\n"),
         "fault: line 19: a game without a name"},
        {"the root closed before the end", datafile(games(0, 6) + "</datafile>\n" + games(6, 6)),
         "fault: line 35: not well-formed XML (junk after document element)"},
        {"a tag cut off at the end", datafile(games(0, 12)).substr(0, datafile(games(0, 12)).size() - 30),
         "fault: line 62: a truncated file"},
    };
}

TEST(DatPieces, AnyFileReadsAsInOneParse)
{
    for (const PieceCase& c : piece_cases()) {
        SCOPED_TRACE(c.name);
        const std::string whole = one_parse(c.text);
        if (c.one_parse.rfind("fault: ", 0) == 0)
            EXPECT_EQ(whole, c.one_parse);
        else
            EXPECT_NE(whole.find(c.one_parse), std::string::npos) << whole;
        EXPECT_EQ(in_pieces(c.text), whole);
    }
}

} // namespace
} // namespace qvr::test
