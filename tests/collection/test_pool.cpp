// The scan's worker pool: results by index whatever the number of workers,
// one state per worker, and a failure that stops the run.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "collection/pool.hpp"

namespace {

struct ItemResult {
    std::size_t index = 0;
    std::optional<std::string> found; // empty for most items, as for files that are no image
    bool operator==(const ItemResult&) const = default;
};

// Runs 240 items taking 0 to 3 ms each on `jobs` workers; `finish_order`
// gets the indexes as they were done.
std::vector<ItemResult> run_uneven_items(unsigned jobs, std::vector<std::size_t>& finish_order)
{
    std::mutex mutex;
    auto work = [&](std::size_t index, int&) {
        std::this_thread::sleep_for(std::chrono::milliseconds((index * 7) % 4));
        {
            const std::lock_guard lock(mutex);
            finish_order.push_back(index);
        }
        ItemResult result{index, std::nullopt};
        if (index % 5 == 0)
            result.found = "item " + std::to_string(index);
        return result;
    };
    return qvr::run_pool(
        240, jobs, [] { return 0; }, work);
}

TEST(Pool, GivesTheSameResultsInIndexOrderForOneJobAndForEight)
{
    std::vector<std::size_t> order_one;
    std::vector<std::size_t> order_eight;
    const std::vector<ItemResult> one = run_uneven_items(1, order_one);
    const std::vector<ItemResult> eight = run_uneven_items(8, order_eight);

    ASSERT_NE(order_eight, order_one) << "eight workers finished in index order: the test proves nothing";
    ASSERT_EQ(one.size(), 240U);
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].index, i);
        EXPECT_EQ(one[i].found.has_value(), i % 5 == 0) << i;
    }
    EXPECT_EQ(eight, one);
}

TEST(Pool, EachWorkerMakesItsStateOnceAndKeepsItForAllItsItems)
{
    std::atomic<int> states_made{0};
    std::atomic<int> items_counted{0};
    struct Counted {
        explicit Counted(std::atomic<int>* counter) : total(counter) {}
        Counted(const Counted&) = delete; // the worker's own, never a copy or a move
        Counted& operator=(const Counted&) = delete;
        std::atomic<int>* total;
        int items = 0;
        ~Counted() { *total += items; } // counted when the worker ends
    };
    auto make_state = [&] {
        ++states_made;
        return Counted(&items_counted);
    };
    auto work = [](std::size_t index, Counted& state) {
        ++state.items;
        return index;
    };
    qvr::run_pool(100, 4, make_state, work);
    EXPECT_GE(states_made.load(), 1);
    EXPECT_LE(states_made.load(), 4);
    EXPECT_EQ(items_counted.load(), 100);
}

TEST(Pool, MoreJobsThanItemsAndNoItemsAtAll)
{
    std::atomic<int> states_made{0};
    auto make_state = [&] { return ++states_made; };
    auto twice = [](std::size_t index, int&) { return index * 2; };
    EXPECT_EQ(qvr::run_pool(3, 16, make_state, twice), (std::vector<std::size_t>{0, 2, 4}));
    EXPECT_LE(states_made.load(), 3);
    states_made = 0;
    EXPECT_TRUE(qvr::run_pool(0, 16, make_state, twice).empty());
    EXPECT_EQ(states_made.load(), 0);
}

TEST(Pool, AFailingItemStopsTheRunAndItsErrorReachesTheCaller)
{
    std::atomic<std::size_t> started{0};
    auto work = [&](std::size_t index, int&) {
        ++started;
        if (index == 10)
            throw std::runtime_error("item 10 failed");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return index;
    };
    try {
        qvr::run_pool(
            10000, 4, [] { return 0; }, work);
        ADD_FAILURE() << "the failure did not reach the caller";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "item 10 failed");
    }
    EXPECT_LT(started.load(), 1000U) << "workers went on after the failure";
}

TEST(Pool, TicksOnTheCallingThreadWithAGrowingCountOfItemsDone)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::size_t> seen;
    auto tick = [&](std::size_t done) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        seen.push_back(done);
    };
    auto work = [](std::size_t index, int&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        return index;
    };
    qvr::run_pool(
        100, 2, [] { return 0; }, work, tick); // about 200 ms
    ASSERT_FALSE(seen.empty()) << "a run of about 200 ms never ticked";
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_LE(seen[i - 1], seen[i]);
    EXPECT_LE(seen.back(), 100U);
}

} // namespace
