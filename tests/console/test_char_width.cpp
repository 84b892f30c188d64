/*
 * Checks which code points qvr::is_single_cell accepts as filling exactly one terminal cell. Each
 * test passes a table of cases to expect_cases, which asks the function about each row and names
 * the row when the answer is wrong. The tables favour the edges of ranges, with accepted and
 * rejected neighbours often in different tests, so a range moved by one code point fails at least
 * one of them. The tests share no state and can run in any order.
 */
#include "console/char_width.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct WidthCase {
    // Held as char32_t so that surrogates and values past the last code point can be asked about
    // as well.
    char32_t ch;
    bool single_cell;
    char const* what;
};

std::string describe(WidthCase const& c)
{
    // The largest value, 0xFFFFFFFF, prints as "U+FFFFFFFF": ten characters and the terminating
    // NUL, which fit in 16. Short values are padded to four digits, so a space gives "U+0020".
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c.ch));
    return std::string(code) + " " + c.what;
}

void expect_cases(std::initializer_list<WidthCase> cases)
{
    for (auto const& c : cases) {
        // EXPECT_EQ lets the loop go on, so one run reports every wrong row. A failure is located
        // at this line whichever table it came from, so the text from describe is what identifies
        // the character.
        EXPECT_EQ(qvr::is_single_cell(c.ch), c.single_cell) << describe(c);
    }
}

TEST(CharWidth, PrintableCharactersTakeOneCell)
{
    // Several rows are the accepted side of an edge: U+02FF stands just before the rejected
    // U+0300, and U+1200 just after the rejected U+11FF.
    expect_cases({
        {U' ', true, "space, first printable ASCII"},
        {U'a', true, "latin small a"},
        {U'~', true, "tilde, last printable ASCII"},
        {0x00A0, true, "no-break space"},
        {0x00E9, true, "e with acute, precomposed"},
        {0x00FF, true, "y with diaeresis, last of Latin-1"},
        {0x0100, true, "A with macron, first past Latin-1"},
        {0x02FF, true, "modifier letter, just before the combining block"},
        {0x2500, true, "box drawing light horizontal"},
        {0x2764, true, "heavy black heart, emoji only with a selector"},
        {0xFFFD, true, "replacement character"},
        {0xFF61, true, "halfwidth ideographic full stop"},
        {0x1200, true, "Ethiopic syllable, right after Hangul Jamo"},
    });
}

// Unicode leaves the width of these to the context, and East Asian settings may draw them in two
// cells. The rule kept here is one cell.
TEST(CharWidth, EastAsianAmbiguousTakesOneCell)
{
    expect_cases({
        {0x00A7, true, "section sign"},
        {0x03A9, true, "Greek capital omega"},
        {0x0416, true, "Cyrillic capital zhe"},
        {0x2014, true, "em dash"},
        {0x20AC, true, "euro sign"},
    });
}

TEST(CharWidth, ControlsAreRejected)
{
    // Both control ranges are held at their ends: U+001F against the accepted U+0020, and U+009F
    // against the accepted U+00A0.
    expect_cases({
        {0x0000, false, "NUL"},
        {0x001F, false, "unit separator, last C0 control"},
        {0x007F, false, "DEL"},
        {0x0080, false, "first C1 control"},
        {0x0085, false, "next line, C1 control"},
        {0x009F, false, "last C1 control"},
    });
}

TEST(CharWidth, ZeroWidthCharactersAreRejected)
{
    // The soft hyphen lies inside Latin-1, between accepted characters, so accepting everything
    // from U+00A0 to U+00FF would fail here.
    expect_cases({
        {0x00AD, false, "soft hyphen, format"},
        {0x0300, false, "combining grave, first of the combining block"},
        {0x0301, false, "combining acute, nonspacing mark"},
        {0x0903, false, "Devanagari visarga, spacing mark"},
        {0x20DD, false, "combining enclosing circle, enclosing mark"},
        {0x200B, false, "zero width space"},
        {0x200D, false, "zero width joiner"},
        {0x200F, false, "right-to-left mark"},
        {0x2060, false, "word joiner"},
        {0xFEFF, false, "zero width no-break space"},
        {0xE0001, false, "language tag"},
        {0x2028, false, "line separator"},
        {0x2029, false, "paragraph separator"},
        {0x1160, false, "Hangul Jamo medial vowel filler"},
        {0x11FF, false, "Hangul Jamo final consonant, last of the range"},
        {0xD7B0, false, "Hangul Jamo Extended-B medial vowel"},
        {0xFE0F, false, "variation selector 16"},
        {0xE0100, false, "variation selector 17"},
    });
}

TEST(CharWidth, WideCharactersAreRejected)
{
    // An emoji counts as wide when it has emoji presentation by default: the watch U+231A is
    // rejected, while the heart U+2764, which needs a selector for that, is accepted in the first
    // table.
    expect_cases({
        {0x1100, false, "Hangul initial consonant, wide"},
        {0x3000, false, "ideographic space, fullwidth"},
        {0x4E00, false, "first CJK unified ideograph"},
        {0x4E2D, false, "CJK ideograph zhong"},
        {0x9FFF, false, "CJK unified ideograph at the block end"},
        {0xAC00, false, "Hangul syllable ga"},
        {0xFF21, false, "fullwidth capital A"},
        {0x20000, false, "CJK extension B ideograph"},
        {0x231A, false, "watch, emoji presentation"},
        {0x1F600, false, "grinning face, emoji presentation"},
        {0x1F1E6, false, "regional indicator A"},
        {0x1F1FF, false, "regional indicator Z"},
    });
}

// Terminals draw these otherwise than their Unicode width says: two cells
// for the first ranges, none for characters newer than the C library.
TEST(CharWidth, CharactersTerminalsDrawOtherwiseAreRejected)
{
    // The true rows pin where a rejected run starts: U+1342E is accepted and U+1342F is not, and
    // likewise U+1F773 and U+1F774. Widening a range downwards by one breaks them.
    expect_cases({
        {0x3248, false, "circled number ten on black square, first of its range"},
        {0x324F, false, "circled number eighty on black square, last of its range"},
        {0x4DC0, false, "hexagram for the creative heaven, first Yijing hexagram"},
        {0x4DFF, false, "hexagram for before completion, last Yijing hexagram"},
        {0x1342E, true, "Egyptian hieroglyph AA032, known to the C library"},
        {0x1342F, false, "Egyptian hieroglyph V011D, new in Unicode 15"},
        {0x11F04, false, "Kawi letter A, new in Unicode 15"},
        {0x1E4D0, false, "Nag Mundari letter O, new in Unicode 15"},
        {0x1D2C0, false, "Kaktovik numeral zero, new in Unicode 15"},
        {0x1F773, true, "alchemical symbol for half ounce, from Unicode 6"},
        {0x1F774, false, "lot of fortune, alchemical symbol new in Unicode 15"},
    });
}

TEST(CharWidth, CodePointsWithoutACharacterAreRejected)
{
    // The last two rows are no code points at all. The function must answer false for them too,
    // and 0xFFFFFFFF would turn into -1 if it were narrowed to a signed 32-bit number.
    expect_cases({
        {0x0378, false, "unassigned in Greek"},
        {0xD800, false, "high surrogate"},
        {0xDFFF, false, "low surrogate"},
        {0xE000, false, "private use"},
        {0x10FFFD, false, "plane 16 private use"},
        {0xFDD0, false, "noncharacter"},
        {0xFFFE, false, "noncharacter"},
        {0x10FFFF, false, "last code point, noncharacter"},
        {0x110000, false, "past the last code point"},
        {0xFFFFFFFF, false, "largest char32_t"},
    });
}

} // namespace
