// Text from files made safe for a terminal and for JSON.
#include <gtest/gtest.h>

#include "system/escape.hpp"

namespace qvr::system {
namespace {

// Compares two ways of escaping text from files. escape_text makes a form for terminals, with
// control bytes and backslashes escaped, while escape_invalid_utf8 changes only bytes that are not
// well-formed UTF-8. Each case gives one input and both results, and a second test runs the
// terminal form over all byte values.
struct Case {
    std::string in;
    std::string terminal;
    std::string json;
};

TEST(EscapeText, ControlBytesAndInvalidUtf8AreEscaped)
{
    // Invalid sequences are escaped byte by byte, so a cut E3 83 becomes \xE3\x83. The text after
    // "\x9b" is a separate literal because a hex escape would otherwise swallow the 2 as a further
    // digit.
    const std::vector<Case> cases{
        {"SUPER MARIO 64", "SUPER MARIO 64", "SUPER MARIO 64"},
        {"a\\b", "a\\\\b", "a\\b"},
        {"\x1b[2J\x07", "\\x1B[2J\\x07", "\x1b[2J\x07"},
        {std::string("a\0b", 3), "a\\x00b", std::string("a\0b", 3)},
        {"tab\there\r\n", "tab\\x09here\\x0D\\x0A", "tab\there\r\n"},
        {"del\x7f", "del\\x7F", "del\x7f"},
        {"C1 \xc2\x9b"
         "2J",
         "C1 \\xC2\\x9B2J",
         "C1 \xc2\x9b"
         "2J"},
        {"caf\xc3\xa9 \xe3\x83\x9e\xe3\x83\xaa\xe3\x82\xaa", "caf\xc3\xa9 \xe3\x83\x9e\xe3\x83\xaa\xe3\x82\xaa",
         "caf\xc3\xa9 \xe3\x83\x9e\xe3\x83\xaa\xe3\x82\xaa"},
        {"\xf0\x9f\x8e\xae", "\xf0\x9f\x8e\xae", "\xf0\x9f\x8e\xae"},
        // JIS X 0201 katakana is no UTF-8.
        {"\xb1\xb2\xb3", "\\xB1\\xB2\\xB3", "\\xB1\\xB2\\xB3"},
        {"\xc0\x80", "\\xC0\\x80", "\\xC0\\x80"},                             // overlong NUL
        {"\xed\xa0\x80", "\\xED\\xA0\\x80", "\\xED\\xA0\\x80"},               // surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", "\\xF4\\x90\\x80\\x80"}, // past U+10FFFF
        {"cut \xe3\x83", "cut \\xE3\\x83", "cut \\xE3\\x83"},
        {"\x80lone", "\\x80lone", "\\x80lone"},
        {"\xff", "\\xFF", "\\xFF"},
    };
    for (const Case& c : cases) {
        // The terminal form labels the case because it is printable.
        SCOPED_TRACE(c.terminal);
        EXPECT_EQ(escape_text(c.in), c.terminal);
        EXPECT_EQ(escape_invalid_utf8(c.in), c.json);
    }
}

TEST(EscapeText, NoEscapedTextHoldsAControlByte)
{
    std::string every_byte;
    for (int b = 0; b < 256; ++b)
        every_byte += static_cast<char>(b);
    // In every_byte C2 is followed by C3 and so is invalid. The second text adds the well-formed
    // C1 characters U+0080 and U+009F, which take another path to being escaped.
    for (const std::string& text : {every_byte, every_byte + "\xc2\x80\xc2\x9f"}) {
        const std::string escaped = escape_text(text);
        for (std::size_t i = 0; i < escaped.size(); ++i) {
            const auto byte = static_cast<unsigned char>(escaped[i]);
            EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "at " << i;
            // C2 80 to C2 9F encode the C1 controls; from C2 A0 on the characters are no controls
            // and may stay.
            if (byte == 0xC2 && i + 1 < escaped.size()) {
                EXPECT_GT(static_cast<unsigned char>(escaped[i + 1]), 0x9F) << "C1 at " << i;
            }
        }
    }
}

} // namespace
} // namespace qvr::system
