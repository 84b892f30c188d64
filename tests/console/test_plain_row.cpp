// Rows and texts read as plain bytes: the vector code must give what the
// portable code gives, for every kind of cell, and a cell beyond ASCII must
// never pass for plain or for a blank.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>

#include "console/plain_row.hpp"

using qvr::CellMask;
using qvr::PlainRow;
using qvr::screen_cols;

namespace {

using Row = std::array<char32_t, screen_cols>;

void expect_same(const PlainRow& fast, const PlainRow& portable)
{
    ASSERT_EQ(fast.plain, portable.plain);
    ASSERT_TRUE(fast.blanks == portable.blanks);
    if (fast.plain) {
        ASSERT_EQ(std::memcmp(fast.bytes, portable.bytes, screen_cols), 0);
    }
}

TEST(PlainRow, CellsBeyondAsciiAreNeitherPlainNorBlank)
{
    // Values that narrow to a blank or to plain bytes if cut rather than
    // saturated.
    constexpr char32_t awkward[] = {0x7F, 0x80, 0xA0, 0xFF, 0x100, 0x120, 0x7FFF, 0x8000, 0xFF20, 0x10020, 0x10FFFF};
    for (char32_t cell : awkward) {
        for (int at : {0, 15, 16, 47, 79}) {
            Row row;
            row.fill(U'a');
            row[at] = cell;
            const PlainRow fast = qvr::read_plain_row(row.data());
            expect_same(fast, qvr::read_plain_row_portable(row.data()));
            EXPECT_EQ(fast.plain, cell < 0x80) << std::hex << static_cast<unsigned>(cell) << " at " << at;
            EXPECT_TRUE(fast.blanks == 0);
        }
    }
}

TEST(PlainRow, RandomRowsReadAlike)
{
    std::mt19937 random(99); // NOLINT(cert-msc32-c,cert-msc51-cpp): a fixed seed makes a failure repeatable
    constexpr char32_t cells[] = {U' ', U' ', U' ', U'a', U'Z', U'~', U'!', U'\u00e9', U'\u20ac'};
    for (int n = 0; n < 2000; ++n) {
        Row row;
        for (char32_t& cell : row)
            cell = random() % 40 == 0 ? cells[7 + random() % 2] : cells[random() % 7];
        expect_same(qvr::read_plain_row(row.data()), qvr::read_plain_row_portable(row.data()));
    }
}

TEST(PlainRow, MaskHelpersCountTheRightCells)
{
    const CellMask mask = qvr::cell_range(3, 70);
    EXPECT_EQ(qvr::lowest_bit(mask), 3);
    EXPECT_EQ(qvr::highest_bit(mask), 69);
    EXPECT_EQ(qvr::bit_count(mask), 67);
    EXPECT_EQ(qvr::lowest_bit(qvr::cell_range(64, 80)), 64);
    EXPECT_EQ(qvr::highest_bit(qvr::cell_range(0, 1)), 0);
}

// A text copied into cells: how much is plain, what the cells then hold,
// and whether any changed, for texts on both sides of the eight-byte blocks.
TEST(PlainText, CopiesThePlainStartAndTellsAChange)
{
    struct Case {
        std::string text;
        std::size_t plain;
    };
    const Case cases[] = {
        {"", 0},
        {"Option: ", 8},
        {"Name     : Resident Evil 2 [PAL]", 32},
        {"abcd", 4},
        {"abc", 3},
        {"abcdefghijkl", 12},
        {"abcdefgh\xc3\xa9xyz", 8},
        {"abcdefghij\xc3\xa9", 10},
        {"1234567\xc3\xa9", 7},
        {"12345678\xc3\xa9", 8},
        {"\xe2\x82\xac tail", 0},
        {"abcdefghijklmnop\x80", 16},
    };
    for (const Case& c : cases) {
        for (bool same_before : {false, true}) {
            Row fast;
            Row portable;
            fast.fill(U' ');
            if (same_before) {
                for (std::size_t i = 0; i < c.plain; ++i)
                    fast[i] = static_cast<unsigned char>(c.text[i]);
            }
            portable = fast;
            bool fast_changed = false;
            bool portable_changed = false;
            EXPECT_EQ(qvr::copy_plain_text(c.text.data(), c.text.size(), fast.data(), fast_changed), c.plain) << c.text;
            EXPECT_EQ(qvr::copy_plain_text_portable(c.text.data(), c.text.size(), portable.data(), portable_changed),
                      c.plain);
            EXPECT_EQ(fast, portable) << c.text;
            EXPECT_EQ(fast_changed, !same_before && c.plain > 0) << c.text;
            EXPECT_EQ(portable_changed, fast_changed) << c.text;
        }
    }
}

} // namespace
