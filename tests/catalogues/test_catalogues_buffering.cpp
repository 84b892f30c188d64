// Values that the end of the readers' first buffer cuts in two: each is read
// whole, held to the same bound, and the lines after it are counted on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogues/byte_input.hpp"
#include "support/dat_text.hpp"

namespace qvr::test {
namespace {

enum class Form { xml, quoted, bare };

struct StraddleCase {
    const char* name;
    Form form;
    std::size_t before_end; // bytes of the value inside the first buffer
    std::size_t length;
    bool with_newlines; // a quoted value may hold line ends
};

struct StraddleDat {
    std::string text;
    std::string value;
    std::size_t value_line; // where the value starts
};

// The value is placed so that exactly before_end of its bytes lie in the
// first buffer; blank lines fill the space before it.
StraddleDat straddling(const StraddleCase& c, std::string_view after)
{
    const bool xml = c.form == Form::xml;
    const std::string head = xml ? "<datafile>\n" : "clrmamepro ( name x )\n";
    const std::string open = xml ? "<game name=\"" : c.form == Form::quoted ? "game ( name \"" : "game ( name ";
    const std::string close = xml                    ? "\"><rom name=\"r\" size=\"1\" crc=\"00000000\"/></game>\n"
                              : c.form == Form::bare ? " rom ( name r size 1 crc 00000000 ) )\n"
                                                     : "\" rom ( name r size 1 crc 00000000 ) )\n";
    const std::size_t filler = catalogues::InputBuffer::capacity - c.before_end - head.size() - open.size();

    StraddleDat dat;
    dat.value.assign(c.length, 'v');
    std::size_t newlines = 0;
    if (c.with_newlines)
        for (std::size_t at = 0; at < c.length; at += 1000, ++newlines)
            dat.value[at] = '\n';
    dat.value_line = 2 + filler;
    dat.text = head + std::string(filler, '\n') + open + dat.value + close + std::string(after);
    if (xml)
        dat.text += "</datafile>\n";
    return dat;
}

std::size_t newlines_in(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

const std::vector<StraddleCase> straddle_cases = {
    {"xml, one byte before the end", Form::xml, 1, 4096, false},
    {"xml, cut in the middle", Form::xml, 2000, 4096, false},
    {"xml, short", Form::xml, 5, 10, false},
    {"quoted, one byte before the end", Form::quoted, 1, 4096, false},
    {"quoted, with line ends, cut in the middle", Form::quoted, 2000, 4096, true},
    {"quoted, all but its last byte before the end", Form::quoted, 4095, 4096, false},
    {"quoted, short", Form::quoted, 5, 10, false},
    {"bare, one byte before the end", Form::bare, 1, 4096, false},
    {"bare, all but its last byte before the end", Form::bare, 4095, 4096, false},
    {"bare, short", Form::bare, 5, 10, false},
};

TEST(DatBuffering, AValueAcrossTheBufferEndIsReadWhole)
{
    for (const StraddleCase& c : straddle_cases) {
        SCOPED_TRACE(c.name);
        const StraddleDat dat = straddling(c, "");
        const catalogues::Catalogue catalogue = read_dat_text(dat.text);
        ASSERT_EQ(catalogue.games().size(), 1u);
        EXPECT_EQ(catalogue.text(catalogue.games()[0].name), dat.value);
        ASSERT_EQ(catalogue.roms().size(), 1u);
        EXPECT_EQ(catalogue.text(catalogue.roms()[0].name), "r");
    }
}

TEST(DatBuffering, LinesAreCountedAcrossTheBufferEnd)
{
    for (const StraddleCase& c : straddle_cases) {
        SCOPED_TRACE(c.name);
        const bool xml = c.form == Form::xml;
        const std::string faulty = xml ? "<game name=\"g\">\n<rom name=\"r\" crc=\"00000000\"/></game>\n"
                                       : "game ( name g\n rom ( name r crc 00000000 ) )\n";
        const StraddleDat dat = straddling(c, faulty);
        // The faulty rom is on the line after its game's, which follows the
        // value's game.
        const std::size_t rom_line = dat.value_line + newlines_in(dat.value) + 2;
        EXPECT_EQ(dat_error_of(dat.text), "line " + std::to_string(rom_line) + ": a rom without a size");
    }
}

TEST(DatBuffering, AValueOverTheBoundAcrossTheBufferEndIsRefused)
{
    for (const Form form : {Form::xml, Form::quoted, Form::bare})
        for (const std::size_t before_end : {std::size_t{1}, std::size_t{4096}}) {
            const StraddleCase c{"over the bound", form, before_end, 4097, false};
            SCOPED_TRACE(static_cast<int>(form));
            SCOPED_TRACE(before_end);
            const StraddleDat dat = straddling(c, "");
            EXPECT_EQ(dat_error_of(dat.text),
                      "line " + std::to_string(dat.value_line) + ": a value longer than 4096 bytes");
        }
}

} // namespace
} // namespace qvr::test
