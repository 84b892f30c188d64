#pragma once
// What the tests of both searches share: the prompts' and the box's texts
// as the user sees them, and a release's card drawn on its own to compare
// a search's screen with.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "screens/card.hpp"
#include "support/harness.hpp"

namespace qvr::test {

inline const std::string bar = "***************************";
inline const std::string noinfo = "* No Info Found!            *";
inline const std::string wsyn = "Do You Wish To See The Games Available For Search [Y/N] ";
inline const std::string syn = "Would you like to perform another Search: [Y/N] ";

// A row as a frame holds it: without its trailing blanks.
inline std::string shown(std::string row)
{
    while (!row.empty() && row.back() == ' ')
        row.pop_back();
    return row;
}

// The screen a release's card leaves, drawn on its own.
inline Frame card(std::uint16_t relnum)
{
    return run_screen([relnum](qvr::Session& s) { ASSERT_TRUE(qvr::showgame(s.console, relnum)); }, {}).last();
}

// The no-info box alone on the screen, and the pause waiting below it.
inline void expect_box_at_pause(const Frame& pause)
{
    EXPECT_EQ(pause.line(1), bar);
    EXPECT_EQ(pause.line(2), noinfo);
    EXPECT_EQ(pause.line(3), bar);
    for (int row = 4; row <= 25; ++row)
        EXPECT_EQ(pause.line(row), "") << "row " << row;
    EXPECT_EQ(pause.col, 1);
    EXPECT_EQ(pause.row, 5);
}

// A run of searches in a row, each with the same number of waits (search
// i waits at frames i * waits onward, the last frame follows them all),
// against each search run on its own: alone(i) is search i's own run.
inline void expect_searches_as_alone(const Run& in_a_row, std::size_t searches, std::size_t waits,
                                     const std::function<const Run&(std::size_t)>& alone)
{
    ASSERT_EQ(in_a_row.frames.size(), searches * waits + 1);
    for (std::size_t i = 0; i < searches; ++i) {
        for (std::size_t w = 0; w < waits; ++w) {
            SCOPED_TRACE(testing::Message() << "search " << i << ", wait " << w);
            const Frame& now = in_a_row.frames[i * waits + w];
            const Frame& then = alone(i).frames.at(w);
            EXPECT_EQ(now.text(), then.text());
            EXPECT_EQ(now.col, then.col);
            EXPECT_EQ(now.row, then.row);
        }
    }
}

} // namespace qvr::test
