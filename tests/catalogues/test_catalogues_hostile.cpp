// DATs that cannot be read: each refused with where and what, and none of
// them costing more than its own size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dat_text.hpp"

namespace qvr::test {
namespace {

// Holds malformed DATs, in XML and in the parenthesised text form, against the exact message each
// must produce, with the line where reading stopped and the reason. Small builders wrap a fragment
// in an otherwise well-formed DAT, so that only the fragment can be at fault and its line is known
// beforehand. Tables of name, text and message are run through dat_error_of, which gives an empty
// string for a DAT that is read. The last tests take the accepting side: the references that XML
// itself defines, and nesting just inside the limit.
struct HostileCase {
    std::string name;
    std::string text;
    std::string message;
};

std::string xml_rom(const std::string& attributes)
{
    return "<datafile>\n<game name=\"g\">\n<rom " + attributes + "/>\n</game>\n</datafile>\n";
}

std::string text_rom(const std::string& fields) { return "game (\n\tname g\n\trom ( " + fields + " )\n)\n"; }

std::string nested_xml(int depth)
{
    std::string text = "<datafile><game name=\"g\">";
    for (int i = 0; i < depth; ++i)
        text += "<x>";
    for (int i = 0; i < depth; ++i)
        text += "</x>";
    return text + "</game></datafile>";
}

// Only the game block adds a level here, so depth 40 gives 41 open blocks. The game is named
// before the nesting starts, which leaves the depth as the only thing to refuse.
std::string nested_text(int depth)
{
    std::string text = "game ( name g";
    for (int i = 0; i < depth; ++i)
        text += " x (";
    for (int i = 0; i < depth; ++i)
        text += " )";
    return text + " )";
}

// One digit short of a SHA-1, and each digit is valid hex, so only the length can be refused.
const std::string sha1_39(39, 'a');

std::vector<HostileCase> hostile_cases()
{
    // Longer than the 4096 bytes a value may have; it serves an XML attribute, a text value and
    // XML element content, so the bound is tested in all three.
    const std::string long_name(5000, 'n');
    return {
        {"xml not a datafile", "<html><body/></html>", "line 1: not a DAT file"},
        {"text not a DAT", "hello world ( )", "line 1: not a DAT file"},
        {"empty", "", "line 1: not a DAT file"},
        {"binary", std::string("\x00\x01\x02\xff", 4), "line 1: not a DAT file"},
        {"xml rom without a size", xml_rom("name=\"r\" crc=\"00000000\""), "line 3: a rom without a size"},
        {"text rom without a size", text_rom("name r crc 00000000"), "line 3: a rom without a size"},
        {"xml rom without a name", xml_rom("size=\"1\" crc=\"00000000\""), "line 3: a rom without a name"},
        {"xml rom without a CRC-32", xml_rom("name=\"r\" size=\"1\""), "line 3: a rom without a CRC-32"},
        {"xml short CRC-32", xml_rom("name=\"r\" size=\"1\" crc=\"1234567\""),
         "line 3: a CRC-32 of the wrong length (7 digits, not 8)"},
        {"text CRC-32 not hex", text_rom("name r size 1 crc 1234567g"), "line 3: a CRC-32 that is not hex"},
        {"xml SHA-1 of 39 digits", xml_rom("name=\"r\" size=\"1\" crc=\"00000000\" sha1=\"" + sha1_39 + "\""),
         "line 3: a SHA-1 of the wrong length (39 digits, not 40)"},
        {"text MD5 not hex", text_rom("name r size 1 crc 00000000 md5 0123456789abcdef0123456789abcdeX"),
         "line 3: an MD5 that is not hex"},
        {"xml SHA-256 too long",
         xml_rom("name=\"r\" size=\"1\" crc=\"00000000\" sha256=\"" + std::string(66, '0') + "\""),
         "line 3: a SHA-256 of the wrong length (66 digits, not 64)"},
        {"xml size beyond range", xml_rom("name=\"r\" size=\"99999999999999999999999\" crc=\"00000000\""),
         "line 3: a rom size out of range"},
        {"text size beyond range", text_rom("name r size 1099511627777 crc 00000000"),
         "line 3: a rom size out of range"},
        {"xml negative size", xml_rom("name=\"r\" size=\"-1\" crc=\"00000000\""),
         "line 3: a rom size that is not a decimal number"},
        {"text hex size", text_rom("name r size 0x10 crc 00000000"), "line 3: a rom size that is not a decimal number"},
        {"xml truncated", "<datafile>\n<game name=\"g\">\n<rom name=\"r\" size=\"1\" crc=\"0000",
         "line 3: a truncated file"},
        {"xml truncated between elements", "<datafile>\n<game name=\"g\">\n", "line 3: a truncated file"},
        {"text truncated", "game (\n name g\n rom ( name r size 1 crc 00000000 )\n", "line 4: a truncated file"},
        {"text quote not closed", "game (\n name \"g\n)\n", "line 2: a truncated file (a quote not closed)"},
        {"text key without value", "game (\n name\n)", "line 3: a key without a value"},
        {"text unmatched close", "game ( name g ) )", "line 1: a \")\" without its \"(\""},
        {"text block without a name", "game ( name g ) \"x\" ( )", "line 1: a block without a name"},
        {"xml nesting too deep", nested_xml(40), "line 1: nesting too deep (more than 32 levels)"},
        {"text nesting too deep", nested_text(40), "line 1: nesting too deep (more than 32 levels)"},
        {"xml game without a name", "<datafile>\n<game>\n</game></datafile>", "line 2: a game without a name"},
        {"text game without a name", "game ( rom ( name r size 1 crc 00000000 ) )",
         "line 1: a rom before its game's name"},
        {"xml name too long", "<datafile><game name=\"" + long_name + "\"/></datafile>",
         "line 1: a value longer than 4096 bytes"},
        {"text name too long", "game ( name " + long_name + " )", "line 1: a value longer than 4096 bytes"},
        {"xml description too long",
         "<datafile><game name=\"g\"><description>" + long_name + "</description></game></datafile>",
         "line 1: a value longer than 4096 bytes"},
        {"xml mismatched tag", "<datafile>\n<game name=\"g\"></rom></datafile>",
         "line 2: not well-formed XML (mismatched tag)"},
    };
}

TEST(DatHostile, EachIsRefusedWithWhereAndWhat)
{
    for (const HostileCase& c : hostile_cases()) {
        SCOPED_TRACE(c.name);
        // The whole message is compared, so rewording one in the reader means changing the table
        // too. EXPECT rather than ASSERT lets the remaining cases run after a mismatch.
        EXPECT_EQ(dat_error_of(c.text), c.message);
    }
}

// Entities are never expanded: a declaration of one is refused where it
// stands, so a bomb costs nothing and nothing outside the file is read.
TEST(DatHostile, EntitiesAreRefused)
{
    std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile [\n<!ENTITY a0 \"lol\">\n";
    // Each entity refers four times to the one before it, so a9 would expand to 4^9 = 262144
    // copies of a0.
    for (int i = 1; i < 10; ++i)
        bomb += "<!ENTITY a" + std::to_string(i) + " \"&a" + std::to_string(i - 1) + ";&a" + std::to_string(i - 1) +
                ";&a" + std::to_string(i - 1) + ";&a" + std::to_string(i - 1) + ";\">\n";
    bomb += "]>\n<datafile><header><name>&a9;</name></header></datafile>\n";

    const std::vector<HostileCase> cases = {
        {"billion laughs", bomb, "line 3: an entity"},
        {"external entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile [\n<!ENTITY x SYSTEM \"file:///etc/passwd\">\n]>\n"
         "<datafile><game name=\"&x;\"/></datafile>",
         "line 3: an entity"},
        {"parameter entity",
         "<!DOCTYPE datafile [\n<!ENTITY % p SYSTEM \"http://example.invalid/p.dtd\">\n%p;\n]>\n<datafile/>",
         "line 2: an entity"},
        {"undeclared reference", "<datafile>\n<game name=\"&nowhere;\"/></datafile>", "line 2: an entity"},
        {"undeclared reference after an external DTD",
         "<!DOCTYPE datafile SYSTEM \"http://example.invalid/d.dtd\">\n<datafile>\n<game name=\"g\">"
         "<description>&nowhere;</description></game></datafile>",
         "line 3: an entity"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dat_error_of(c.text), c.message);
    }
}

TEST(DatHostile, PredefinedEntitiesAndCharacterReferencesAreText)
{
    // Covers the five names XML predefines and one numeric reference, where 67 is the letter C.
    // These need no declaration, so the refusal of entities must not catch them.
    const auto dat = read_dat_text(
        "<datafile><game name=\"A &amp; B &lt;&#67;&gt; &quot;&apos;\">"
        "<rom name=\"r\" size=\"1\" crc=\"00000000\"/></game></datafile>");
    EXPECT_EQ(dat.text(dat.games()[0].name), "A & B <C> \"'");
}

TEST(DatHostile, NestingAtTheBoundIsRead)
{
    // Both texts reach 31 levels: 2 + 29 in XML and 1 + 30 in text. The arguments differ because
    // the wrappers do.
    EXPECT_EQ(dat_error_of(nested_xml(29)), "");
    EXPECT_EQ(dat_error_of(nested_text(30)), "");
}

} // namespace
} // namespace qvr::test
