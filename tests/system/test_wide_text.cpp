// UTF-8 names to Windows' UTF-16 names and back: every name a folder gives
// must open again, and bytes that are no UTF-8 must name no real file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/wide_text.hpp"

namespace qvr::system {
namespace {

// Checks the conversions between UTF-8 and UTF-16 names and the prefixing of long Windows paths.
// Well-formed text and lone surrogates must come back unchanged from a round trip, while malformed
// UTF-8 turns into replacement characters. The inputs are plain strings, and no file is opened.
struct Conversion {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

TEST(WideText, WellFormedNamesConvertBothWays)
{
    // The four-byte case is U+1F3AE: less 0x10000 it is 0xF3AE, whose upper and lower ten bits
    // give the pair D83C DFAE.
    const std::vector<Conversion> cases{
        {"ASCII", "game.z64", u"game.z64"},
        {"two bytes", "\xc3\xa9t\xc3\xa9.zip", u"\u00e9t\u00e9.zip"},
        {"three bytes", "\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0", u"\u30b2\u30fc\u30e0"},
        {"four bytes as a surrogate pair", "\xf0\x9f\x8e\xae.v64", u"\U0001F3AE.v64"},
        {"the highest code point", "\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
        {"empty", "", u""},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8_to_utf16(c.utf8), c.utf16);
        EXPECT_EQ(utf16_to_utf8(c.utf16), c.utf8);
    }
}

TEST(WideText, LoneSurrogatesInANameSurviveTheRoundTrip)
{
    // Windows allows them in names; losing one would make the file unopenable.
    for (const std::u16string& name : {std::u16string{u'a', char16_t(0xD800), u'b'}, std::u16string{char16_t(0xDFFF)},
                                       std::u16string{char16_t(0xDC00), char16_t(0xD800)}}) {
        const std::string utf8 = utf16_to_utf8(name);
        EXPECT_EQ(utf8_to_utf16(utf8), name);
    }
    // The surrogate is written as a three-byte sequence, which strict UTF-8 forbids. utf8_to_utf16
    // has to accept that form, or the round trip above would fail.
    EXPECT_EQ(utf16_to_utf8(std::u16string{char16_t(0xD800)}), "\xed\xa0\x80");
}

TEST(WideText, BytesThatAreNoUtf8BecomeReplacementCharacters)
{
    // Each offending byte gives one U+FFFD, so a cut E3 82 gives two, while in C3 7A only the C3
    // is replaced and the z is kept. An overlong slash must not decode to "/", which would add a
    // separator to the name.
    const std::vector<Conversion> cases{
        {"a stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"bytes never in UTF-8", "\xff\xfe", u"\uFFFD\uFFFD"},
        {"a sequence cut short at the end", "ab\xe3\x82", u"ab\uFFFD\uFFFD"},
        {"a sequence cut short by ASCII", "\xc3z", u"\uFFFDz"},
        {"an overlong slash", "\xc0\xaf", u"\uFFFD\uFFFD"},
        {"an overlong three-byte form", "\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8_to_utf16(c.utf8), c.utf16);
    }
}

TEST(WideText, OnlyPathsBeyondTheLimitGetTheExtendedForm)
{
    const std::u16string folder = u"C:\\" + std::u16string(300, u'f');
    const std::u16string share = u"\\\\server\\share\\" + std::u16string(300, u's');
    // Three units for the drive and 256 more make 259, and the NUL fills MAX_PATH's 260. One more
    // unit needs the prefix.
    const std::u16string just_within = u"C:\\" + std::u16string(256, u'x'); // 259 units and the NUL
    const std::u16string just_beyond = just_within + u"x";
    struct Case {
        const char* what;
        std::u16string given;
        std::u16string expected;
    };
    const std::vector<Case> cases{
        {"short", u"C:\\games\\a.zip", u"C:\\games\\a.zip"},
        {"just within", just_within, just_within},
        {"just beyond", just_beyond, u"\\\\?\\" + just_beyond},
        {"a long drive path", folder, u"\\\\?\\" + folder},
        {"a long share path", share, u"\\\\?\\UNC\\server\\share\\" + std::u16string(300, u's')},
        {"already extended", u"\\\\?\\" + folder, u"\\\\?\\" + folder},
        {"a device path", u"\\\\.\\" + folder, u"\\\\.\\" + folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(extended_length_path(c.given), c.expected);
    }
}

} // namespace
} // namespace qvr::system
