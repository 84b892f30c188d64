// The key decoder: bytes from a terminal or a pipe into keys.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"

using qvr::Key;
using qvr::KeyDecoder;
using qvr::KeyKind;

namespace {

// Feeds the bytes; with expire_at_end the short wait for more passes after
// the last byte.
std::vector<Key> decode(const std::string& bytes, bool expire_at_end, qvr::InputTiming timing)
{
    KeyDecoder decoder(timing);
    std::vector<Key> keys;
    // Taken as unsigned char so that bytes from 0x80 up, as in UTF-8, do not become negative where
    // char is signed.
    for (unsigned char b : bytes) {
        // One byte can complete two keys. For typed "\x1b\r" the Esc gives none yet, as more may
        // follow; the CR then settles it and gives both the clear and the enter. A smaller array
        // would be overrun.
        Key out[2];
        const int n = decoder.push(b, out);
        keys.insert(keys.end(), out, out + n);
    }
    if (expire_at_end) {
        const Key k = decoder.expire();
        // The wait may pass with nothing open, and then there is no key to add. An open lone Esc
        // gives the clear, an unfinished sequence an ignored key.
        if (k.kind != KeyKind::none)
            keys.push_back(k);
    }
    return keys;
}

// Writes the keys as one string, so that a case can state them compactly and a failure prints
// readably. A character appears as its decimal code point, so "a" followed by Enter becomes
// '97'<enter>, and even unprintable characters show as plain ASCII.
std::string describe(const std::vector<Key>& keys)
{
    std::string s;
    for (const Key& k : keys) {
        switch (k.kind) {
        // Written out and not skipped, so that an empty key returned by push makes the comparison
        // fail.
        case KeyKind::none: s += "<none>"; break;
        case KeyKind::character:
            s += '\'';
            s += std::to_string(static_cast<unsigned>(k.ch));
            s += '\'';
            break;
        case KeyKind::enter: s += "<enter>"; break;
        case KeyKind::backspace: s += "<bs>"; break;
        case KeyKind::clear_line: s += "<clear>"; break;
        case KeyKind::copy_char: s += "<copy1>"; break;
        case KeyKind::copy_rest: s += "<copyrest>"; break;
        case KeyKind::ctrl_break: s += "<break>"; break;
        case KeyKind::ignored: s += "<ign>"; break;
        }
    }
    return s;
}

constexpr auto pipe = qvr::InputTiming::none;

// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): the columns read in the order of a case
struct Case {
    const char* what;
    std::string bytes;
    // Whether the short wait for more bytes passes after the last one. When false, an Esc still
    // open at the end would give no key.
    bool expire;
    std::string keys;
    // Rows that leave this out are decoded as typed input. The piped rows set it, since the same
    // bytes can mean other keys: "\x1bx" is one ignored key when typed, but a clear and an 'x'
    // from a pipe.
    qvr::InputTiming timing = qvr::InputTiming::typed;
};

class DecoderCases : public ::testing::TestWithParam<Case> {};

TEST_P(DecoderCases, DecodesAsExpected)
{
    const Case& c = GetParam();
    EXPECT_EQ(describe(decode(c.bytes, c.expire, c.timing)), c.keys) << c.what;
}

// The console takes runs of printable bytes without pushing them: the keys
// must be the same as when every byte is pushed.
TEST_P(DecoderCases, DecodesTheSameTakingPrintableRuns)
{
    const Case& c = GetParam();
    KeyDecoder decoder(c.timing);
    std::vector<Key> keys;
    const std::string_view bytes = c.bytes;
    for (std::size_t pos = 0; pos < bytes.size();) {
        // Counts the bytes at the front that can be taken as characters directly. It has to be 0
        // while an escape sequence is open: in "\x1b[A" the '[' and the 'A' are printable, and
        // taking them here would type them instead of giving one ignored key.
        const std::size_t run = decoder.take_printable(bytes.substr(pos));
        for (std::size_t i = 0; i < run; ++i)
            keys.push_back(Key{KeyKind::character, static_cast<unsigned char>(bytes[pos + i])});
        pos += run;
        // The run may have reached the end of the input, and the push below would then read past
        // it.
        if (pos == bytes.size())
            break;
        Key out[2];
        // Pushes one byte even when the run was empty, so each turn of the loop moves forward and
        // the loop ends.
        const int n = decoder.push(static_cast<unsigned char>(bytes[pos++]), out);
        keys.insert(keys.end(), out, out + n);
    }
    if (c.expire) {
        const Key k = decoder.expire();
        if (k.kind != KeyKind::none)
            keys.push_back(k);
    }
    EXPECT_EQ(describe(keys), c.keys) << c.what;
}

// An LF is swallowed only directly after a CR: "\r\n" is one enter, while "\rab\n" has two.
// Malformed UTF-8 gives no key and does not harm what follows: in "\xe2" "A" the lead byte is
// dropped and the 'A' kept. Wide and combining characters are well formed but give no key either,
// since the line editor works with one cell for each character. The row of other controls begins
// with a NUL and so needs its length, 5.
const Case cases[] = {
    {"printable ascii", "a Z~", false, "'97''32''90''126'"},
    {"CR, LF and CR LF each end one line", "a\rb\nc\r\nd", false, "'97'<enter>'98'<enter>'99'<enter>'100'"},
    {"LF LF is two line ends", "\n\n", false, "<enter><enter>"},
    {"CR CR is two line ends", "\r\r", false, "<enter><enter>"},
    {"CR, text, LF: the LF ends a second line", "\rab\n", false, "<enter>'97''98'<enter>"},
    {"Delete after text is Backspace", "ab\x7f", false, "'97''98'<bs>"},
    {"both backspaces and Ctrl-S", "\x7f\x08\x13", false, "<bs><bs><bs>"},
    {"Ctrl-A, Ctrl-D, Ctrl-F, Ctrl-C", "\x01\x04\x06\x03", false, "<clear><copy1><copyrest><break>"},
    {"other controls are ignored", std::string("\x00\x02\x1a\x1c\x09", 5), false, "<ign><ign><ign><ign><ign>"},
    {"cursor keys", "\x1b[A\x1b[B\x1bOC\x1bOD", false, "<ign><ign><ign><ign>"},
    {"function and editing keys", "\x1b[15~\x1b[2~\x1b[3~\x1b[5~\x1bOP", false, "<ign><ign><ign><ign><ign>"},
    {"modified keys", "\x1b[1;5A\x1b[3;2~\x1bO5P", false, "<ign><ign><ign>"},
    {"sequence with intermediates", "\x1b[ q", false, "<ign>"},
    {"text after a sequence is text", "\x1b[Dx", false, "<ign>'120'"},
    {"a lone Esc clears once the wait passes", "ab\x1b", true, "'97''98'<clear>"},
    {"an unfinished sequence is dropped when the wait passes", "\x1b[1;", true, "<ign>"},
    {"Esc Esc: the first is a lone Esc", "\x1b\x1b[A", false, "<clear><ign>"},
    {"Esc then Enter", "\x1b\r", false, "<clear><enter>"},
    {"Alt with a letter is one ignored key", "\x1bx", false, "<ign>"},
    {"a sequence broken by a control", "\x1b[1\r", false, "<ign><enter>"},
    {"two-byte UTF-8", "\xc3\xa9", false, "'233'"},
    {"three-byte UTF-8", "\xd0\x96\xe2\x82\xac", false, "'1046''8364'"},
    {"three-byte UTF-8 with lead bytes E1, EA, EF", "\xe1\xba\x9e\xea\x99\x80\xef\xac\x81", false,
     "'7838''42560''64257'"},
    {"four-byte UTF-8 drawn in one cell", "\xf0\x9d\x90\x80", false, "'119808'"},
    {"a lead byte cut short by ascii, then a valid character",
     "\xe2"
     "A\xc3\xa9",
     false, "'65''233'"},
    {"stray continuation bytes",
     "\x80\xbf"
     "a",
     false, "'97'"},
    {"C0 is no continuation byte, first or last",
     "\xc3\xc0\xe2\x82\xc0"
     "a",
     false, "'97'"},
    {"BF is the last continuation byte", "\xc3\xbf\xe2\x82\xbf", false, "'255''8383'"},
    {"overlong forms", "\xc0\xaf\xe0\x80\xaf\xc1\xbf", false, ""},
    {"surrogates", "\xed\xa0\x80", false, ""},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80\xf5\x80", false, ""},
    {"truncated sequence then ascii",
     "\xe2\x82"
     "a",
     false, "'97'"},
    {"C1 controls", "\xc2\x85\xc2\x9b", false, ""},
    {"wide characters", "\xe4\xb8\xad\xf0\x9f\x98\x80", false, ""},
    {"combining characters", "e\xcc\x81", false, "'101'"},
    // From a pipe, with no timing and no Alt key.
    {"piped Esc and a letter: the Esc key, then the letter", "\x1bx", false, "<clear>'120'", pipe},
    {"piped Esc and digits",
     "99\x1b"
     "58",
     false, "'57''57'<clear>'53''56'", pipe},
    {"piped Esc and Backspace", "\x1b\x7f", false, "<clear><bs>", pipe},
    {"piped Esc and UTF-8", "\x1b\xc3\xa9", false, "<clear>'233'", pipe},
    {"piped Esc Esc", "\x1b\x1bq", false, "<clear><clear>'113'", pipe},
    {"piped Esc then Enter", "\x1b\r", false, "<clear><enter>", pipe},
    {"piped cursor and function keys stay one key", "\x1b[A\x1bOP\x1b[15~z", false, "<ign><ign><ign>'122'", pipe},
    {"piped sequence broken by a control", "\x1b[1\r", false, "<ign><enter>", pipe},
};

INSTANTIATE_TEST_SUITE_P(Keys, DecoderCases, ::testing::ValuesIn(cases));

TEST(KeyDecoder, WaitsOnlyWhileAnEscapeIsOpen)
{
    KeyDecoder decoder;
    Key out[2];
    EXPECT_FALSE(decoder.waiting());
    decoder.push(0x1b, out);
    // While this holds, the caller has to limit its wait and call expire when the time passes;
    // otherwise a lone Esc would stay undecided until the next key.
    EXPECT_TRUE(decoder.waiting());
    decoder.push('[', out);
    EXPECT_TRUE(decoder.waiting());
    // The final byte closes the sequence and gives its single key, so no timer is needed any more.
    EXPECT_EQ(decoder.push('A', out), 1);
    EXPECT_FALSE(decoder.waiting());
    decoder.push(0xe2, out); // a UTF-8 character in progress needs no timer
    EXPECT_FALSE(decoder.waiting());
}

TEST(KeyDecoder, LongParameterRunStaysOneKey)
{
    std::string bytes = "\x1b[";
    // The digits must neither end the sequence nor come out as text, however many there are. Only
    // the '~' closes it, as one ignored key, and the 'z' after it is ordinary text, code point
    // 122.
    bytes.append(100000, '1');
    bytes += "~z";
    EXPECT_EQ(describe(decode(bytes, false, qvr::InputTiming::typed)), "<ign>'122'");
}

} // namespace
