// The screen model: writing wraps and scrolls, line ends scroll at the
// bottom, a clear blanks and homes; and its text writer on characters
// beyond ASCII, one cell for each whatever its length in bytes.
#include <gtest/gtest.h>

#include <string>

#include "console/screen.hpp"

namespace {

TEST(ScreenText, EachCharacterTakesOneCell)
{
    struct Row {
        std::string written;
        std::u32string cells;
    };
    const Row rows[] = {
        {"\xc3\xa9"
         "1",
         U"\u00e91"},
        {"a\xc3\xa9z", U"a\u00e9z"},
        {"\xe2\x82\xac\xe1\xba\x9e\xef\xac\x81"
         "2",
         U"\u20ac\u1e9e\ufb012"},
        {"\xf0\x9d\x90\x80"
         "3",
         U"\U0001D400"
         "3"},
    };
    for (const Row& r : rows) {
        qvr::Screen screen;
        screen.write(r.written);
        for (std::size_t c = 0; c < r.cells.size(); ++c)
            EXPECT_EQ(screen.at(static_cast<int>(c), 0), r.cells[c]) << r.written << ", cell " << c;
        EXPECT_EQ(screen.at(static_cast<int>(r.cells.size()), 0), U' ') << r.written;
        EXPECT_EQ(screen.col(), static_cast<int>(r.cells.size())) << r.written;
        EXPECT_EQ(screen.text(0), r.written);
        EXPECT_EQ(screen.used(0), static_cast<int>(r.cells.size())) << r.written;
    }
}

TEST(ScreenText, ACharacterBeyondAsciiInTheLastColumnWraps)
{
    qvr::Screen screen;
    screen.move(80, 1);
    screen.write(
        "\xc3\xa9"
        "1");
    EXPECT_EQ(screen.at(79, 0), U'\u00e9');
    EXPECT_EQ(screen.at(0, 1), U'1');
    EXPECT_EQ(screen.row(), 1);
    EXPECT_EQ(screen.col(), 1);
}

TEST(ScreenModel, WriteWrapsAndScrolls)
{
    qvr::Screen screen;
    screen.move(79, 25);
    screen.write("ab");
    // 'a' in column 79, 'b' in column 80 scrolls at once.
    EXPECT_EQ(screen.text(23), std::string(78, ' ') + "ab");
    EXPECT_EQ(screen.text(24), "");
    EXPECT_EQ(screen.row(), 24);
    EXPECT_EQ(screen.col(), 0);
}

TEST(ScreenModel, EndLineAtTheBottomScrolls)
{
    qvr::Screen screen;
    screen.write("top");
    for (int i = 0; i < 24; ++i)
        screen.endline();
    screen.write("bottom");
    EXPECT_EQ(screen.text(0), "top");
    screen.endline();
    EXPECT_EQ(screen.text(0), "");
    EXPECT_EQ(screen.text(23), "bottom");
    EXPECT_EQ(screen.row(), 24);
}

TEST(ScreenModel, ClearBlanksAndHomes)
{
    qvr::Screen screen;
    screen.write("hello");
    screen.endline();
    screen.clear();
    EXPECT_EQ(screen.text(0), "");
    EXPECT_EQ(screen.col(), 0);
    EXPECT_EQ(screen.row(), 0);
}

} // namespace
