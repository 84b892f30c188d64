#pragma once
// What the tests of both searches share: the prompts' and the box's texts
// as the user sees them, and a release's card drawn on its own to compare
// a search's screen with.

#include <gtest/gtest.h>

#include <cstdint>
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

} // namespace qvr::test
