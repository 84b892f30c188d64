// The scan's progress line, driven by a fake clock: when it is drawn, how
// often, what it says, how it fits the terminal's width and how it is
// cleared.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "collection/progress.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = qvr::ProgressLine::Clock;

class Progress : public ::testing::Test {
protected:
    // Moves the fake clock to `ms` after the start and updates the line.
    void update_at(int ms, const qvr::ProgressCounts& counts = {1, 10, 0})
    {
        now_ = Clock::time_point{} + std::chrono::milliseconds(ms);
        line_.update(counts);
    }

    Clock::time_point now_{};
    std::vector<std::string> writes_;
    qvr::ProgressLine line_{[this](std::string_view bytes) { writes_.emplace_back(bytes); }, [this] { return now_; }};
};

TEST_F(Progress, DrawsNothingDuringTheFirstSecondNorClearsWhatWasNeverDrawn)
{
    for (int ms : {0, 10, 500, 999})
        update_at(ms);
    EXPECT_TRUE(writes_.empty());
    line_.finish();
    EXPECT_TRUE(writes_.empty());
}

TEST_F(Progress, DrawsAtMostTenTimesASecondAfterTheFirst)
{
    std::vector<int> drawn_at;
    for (int ms = 0; ms <= 3000; ms += 7) {
        const std::size_t before = writes_.size();
        update_at(ms);
        if (writes_.size() != before)
            drawn_at.push_back(ms);
    }
    ASSERT_FALSE(drawn_at.empty());
    EXPECT_GE(drawn_at.front(), 1000);
    EXPECT_LT(drawn_at.front(), 1007);
    for (std::size_t i = 1; i < drawn_at.size(); ++i)
        EXPECT_GE(drawn_at[i] - drawn_at[i - 1], 100) << "draws at " << drawn_at[i - 1] << " and " << drawn_at[i];
    // Not starved either: about one draw per 100 ms over two seconds.
    EXPECT_GE(drawn_at.size(), 19U);
}

TEST_F(Progress, RedrawsOneLineInPlaceAndClearsItAtTheEnd)
{
    update_at(2000, {250, 1000, 12'345'678});
    ASSERT_EQ(writes_.size(), 1U);
    EXPECT_EQ(writes_[0], "\r250 of 1000 files, 12.3 MB read, 125 files/s, 0:06 left\x1b[K");
    line_.finish();
    ASSERT_EQ(writes_.size(), 2U);
    EXPECT_EQ(writes_[1], "\r\x1b[K");
    update_at(5000);
    line_.finish();
    EXPECT_EQ(writes_.size(), 2U) << "drawn or cleared again after the end";
}

struct LineCase {
    qvr::ProgressCounts counts;
    std::chrono::milliseconds elapsed;
    const char* text;
};

TEST(ProgressText, SaysDoneOfFoundMegabytesRateAndTimeLeft)
{
    const LineCase cases[] = {
        {{0, 500, 0}, 1500ms, "0 of 500 files, 0.0 MB read, 0 files/s, --:-- left"},
        {{10, 10, 1'000'000}, 2000ms, "10 of 10 files, 1.0 MB read, 5 files/s, 0:00 left"},
        {{100, 100'000, 3'355'443'200}, 10s, "100 of 100000 files, 3355.4 MB read, 10 files/s, 2:46:30 left"},
        {{3, 63, 0}, 1s, "3 of 63 files, 0.0 MB read, 3 files/s, 0:20 left"},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(qvr::format_progress(c.counts, c.elapsed), c.text);
}

TEST(ProgressText, StaysWithinAnEightyColumnLineAtItsWidest)
{
    const qvr::ProgressCounts widest{999'999, 1'000'000, 999'999'999'999'999};
    EXPECT_LT(qvr::format_progress(widest, 1ms).size(), 80U);
}

struct CutCase {
    std::string_view text;
    std::size_t columns;
    std::string_view kept;
};

TEST(ProgressText, IsCutToColumnsBetweenCharacters)
{
    const CutCase cases[] = {
        {"12 of 40 files", 100, "12 of 40 files"},
        {"12 of 40 files", 14, "12 of 40 files"},
        {"12 of 40 files", 5, "12 of"},
        {"12 of 40 files", 0, ""},
        {"", 3, ""},
        {"a\u00E9b", 2, "a\u00E9"},    // é is two bytes, one character
        {"\u20AC\u20AC", 1, "\u20AC"}, // € is three
        {"a\u20AC", 1, "a"},
    };
    for (const CutCase& c : cases)
        EXPECT_EQ(qvr::cut_to_columns(c.text, c.columns), c.kept) << c.text << " in " << c.columns;
}

// The width is read at every draw, as a terminal may be resized during a
// scan; each line leaves the last column free and never wraps.
TEST(ProgressWidth, EachLineFitsTheWidthTheTerminalHasWhenItIsDrawn)
{
    struct Case {
        std::size_t columns;
        std::size_t shown; // characters of the line drawn; npos: all of it
    };
    const Case cases[] = {
        {30, 29}, {100, std::string::npos}, {20, 19}, {0, std::string::npos}, {1, 0}, {2, 1},
    };
    auto now = Clock::time_point{};
    std::size_t columns = 0;
    std::vector<std::string> writes;
    qvr::ProgressLine line([&](std::string_view bytes) { writes.emplace_back(bytes); }, [&] { return now; },
                           [&] { return columns; });
    const qvr::ProgressCounts counts{250, 1000, 12'345'678};
    for (const Case& c : cases) {
        columns = c.columns;
        now += 1s;
        const std::string whole = qvr::format_progress(counts, now - Clock::time_point{});
        ASSERT_GT(whole.size(), 29U);
        const std::size_t before = writes.size();
        line.update(counts);
        ASSERT_EQ(writes.size(), before + 1) << "no draw at width " << c.columns;
        const std::string shown = whole.substr(0, c.shown);
        EXPECT_EQ(writes.back(), "\r" + shown + "\x1b[K") << "at width " << c.columns;
    }
}

} // namespace
