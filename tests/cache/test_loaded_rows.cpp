// The rows read at once while lookups go on: what a lookup may conclude at
// each point of the reading, step by step on one thread, and a lookup that
// must wait for the reading.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cache/loaded_rows.hpp"

namespace {

using qvr::cache::KeptRow;
using qvr::cache::LoadedRows;

// The value is the path itself: the caller's string holds both.
KeptRow row_at(const std::string& path)
{
    KeptRow row;
    row.path = path;
    row.value = path;
    return row;
}

// Ranges of the root "/c/t": 0 is the root itself, 1 everything under it.
constexpr std::size_t the_root = 0;
constexpr std::size_t under_the_root = 1;

TEST(LoadedRows, ARangeReadWithoutRowsAnswersNoneBeforeAnyRowIsRead)
{
    LoadedRows rows({"/c/t"});
    rows.begin_range(the_root);
    rows.begin_range(under_the_root);
    const LoadedRows::Answer answer = rows.find("/c/t");
    EXPECT_EQ(answer.row, nullptr);
    EXPECT_TRUE(answer.none);
}

TEST(LoadedRows, ARowIsFoundOnceAddedAndAPathPassedHasNone)
{
    LoadedRows rows({"/c/t"});
    rows.begin_range(the_root);
    rows.begin_range(under_the_root);
    const std::string a = "/c/t/a";
    const std::string c = "/c/t/c";
    ASSERT_TRUE(rows.add(row_at(a)));
    ASSERT_TRUE(rows.add(row_at(c)));
    ASSERT_NE(rows.find(a).row, nullptr);
    EXPECT_EQ(rows.find(a).row->value, a);
    EXPECT_TRUE(rows.find("/c/t/b").none) << "the reading is past it";
    rows.seal();
    EXPECT_TRUE(rows.find("/c/t/d").none);
}

TEST(LoadedRows, RowsAreFoundWhateverTheIndexGrewTo)
{
    LoadedRows rows({"/c/t"});
    rows.begin_range(the_root);
    rows.begin_range(under_the_root);
    constexpr int count = 5000; // several times the first index's room
    std::vector<std::string> paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i)
        paths.push_back("/c/t/" + std::to_string(100000 + i));
    for (const std::string& path : paths) {
        ASSERT_TRUE(rows.add(row_at(path)));
        ASSERT_NE(rows.find(path).row, nullptr) << path;
    }
    for (const std::string& path : paths)
        ASSERT_NE(rows.find(path).row, nullptr) << path;
}

TEST(LoadedRows, ALookupAheadOfTheReadingWaitsForIt)
{
    LoadedRows rows({"/c/t"});
    rows.begin_range(the_root);
    rows.begin_range(under_the_root);
    const std::string wanted = "/c/t/m";
    std::atomic<bool> answered{false};
    LoadedRows::Answer answer;
    std::jthread lookup([&] {
        answer = rows.find(wanted);
        answered = true;
    });
    const std::string before = "/c/t/a";
    ASSERT_TRUE(rows.add(row_at(before)));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(answered) << "answered before the reading reached the path";
    ASSERT_TRUE(rows.add(row_at(wanted)));
    rows.seal();
    lookup.join();
    ASSERT_NE(answer.row, nullptr);
    EXPECT_EQ(answer.row->path, wanted);
}

TEST(LoadedRows, PastACutAtTheBoundALookupIsLeftToTheStore)
{
    LoadedRows rows({"/c/t"}, 200); // room for one row and what holding it costs
    rows.begin_range(the_root);
    rows.begin_range(under_the_root);
    const std::string a = "/c/t/a";
    const std::string b = "/c/t/b";
    ASSERT_TRUE(rows.add(row_at(a)));
    EXPECT_FALSE(rows.add(row_at(b)));
    rows.seal();
    EXPECT_NE(rows.find(a).row, nullptr);
    const LoadedRows::Answer past = rows.find("/c/t/c");
    EXPECT_EQ(past.row, nullptr);
    EXPECT_FALSE(past.none) << "the store may hold it";
}

} // namespace
