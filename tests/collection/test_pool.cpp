// The scan's worker pool, fed while it runs: results in the order given
// whatever the number of workers, one state per worker, nothing read
// before it is ready, and a failure that stops the run and its feeder.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "collection/pool.hpp"

namespace {

// Gives the indexes below count in batches of seven, a little apart, as a
// walk gives the files of its folders; stops when the pool says so and
// tells how far it got.
auto indexes_below(std::size_t count, std::atomic<std::size_t>* given = nullptr)
{
    return [count, given](const qvr::GiveBatch<std::size_t>& give) {
        for (std::size_t first = 0; first < count; first += 7) {
            std::vector<std::size_t> batch;
            for (std::size_t i = first; i < std::min(count, first + 7); ++i)
                batch.push_back(i);
            if (first % 35 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            if (!give(std::move(batch)))
                return;
            if (given != nullptr)
                *given = std::min(count, first + 7);
        }
    };
}

auto always_ready()
{
    return [] { return true; };
}

template <class MakeState, class Work>
auto run_items(std::size_t count, unsigned jobs, MakeState make_state, Work work, const qvr::PoolTick& tick = {})
{
    auto results = qvr::run_pool<std::size_t>(jobs, indexes_below(count), always_ready(), make_state, work, tick);
    EXPECT_TRUE(results.has_value());
    return results.value_or(typename decltype(results)::value_type{});
}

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
    auto work = [&](const std::size_t& index, int&) {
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
    return run_items(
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
    auto work = [](const std::size_t& index, Counted& state) {
        ++state.items;
        return index;
    };
    run_items(100, 4, make_state, work);
    EXPECT_GE(states_made.load(), 1);
    EXPECT_LE(states_made.load(), 4);
    EXPECT_EQ(items_counted.load(), 100);
}

TEST(Pool, MoreJobsThanItemsAndNoItemsAtAll)
{
    std::atomic<int> states_made{0};
    auto make_state = [&] { return ++states_made; };
    auto twice = [](const std::size_t& index, int&) { return index * 2; };
    EXPECT_EQ(run_items(3, 16, make_state, twice), (std::vector<std::size_t>{0, 2, 4}));
    EXPECT_LE(states_made.load(), 16);
    EXPECT_TRUE(run_items(0, 16, make_state, twice).empty());
}

TEST(Pool, AFailingItemStopsTheRunAndItsErrorReachesTheCaller)
{
    std::atomic<std::size_t> started{0};
    std::atomic<std::size_t> given{0};
    auto work = [&](const std::size_t& index, int&) {
        ++started;
        if (index == 10)
            throw std::runtime_error("item 10 failed");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return index;
    };
    try {
        (void)qvr::run_pool<std::size_t>(
            4, indexes_below(10000, &given), always_ready(), [] { return 0; }, work);
        ADD_FAILURE() << "the failure did not reach the caller";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "item 10 failed");
    }
    EXPECT_LT(started.load(), 1000U) << "workers went on after the failure";
    EXPECT_LT(given.load(), 10000U) << "the feeder went on after the failure";
}

TEST(Pool, TicksOnTheCallingThreadWithAGrowingCountOfItemsDone)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::size_t> seen;
    std::vector<std::size_t> seen_given;
    auto tick = [&](std::size_t done, std::size_t given) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_LE(done, given);
        seen.push_back(done);
        seen_given.push_back(given);
    };
    auto work = [](const std::size_t& index, int&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        return index;
    };
    run_items(
        100, 2, [] { return 0; }, work, tick); // about 200 ms
    ASSERT_FALSE(seen.empty()) << "a run of about 200 ms never ticked";
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_LE(seen[i - 1], seen[i]);
        EXPECT_LE(seen_given[i - 1], seen_given[i]);
    }
    EXPECT_LE(seen_given.back(), 100U);
}

TEST(Pool, NothingIsWorkedOnUntilItIsReadyAndNothingAtAllWhenItIsNot)
{
    for (const bool ready : {true, false}) {
        SCOPED_TRACE(ready);
        std::atomic<bool> readied{false};
        std::atomic<bool> worked_too_soon{false};
        std::atomic<std::size_t> worked{0};
        std::atomic<std::size_t> given{0};
        auto work = [&](const std::size_t& index, int&) {
            worked_too_soon = worked_too_soon || !readied;
            ++worked;
            return index;
        };
        auto get_ready = [&] {
            // The feeder goes on meanwhile: a walk lists while a DAT loads.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            readied = true;
            return ready;
        };
        const auto results = qvr::run_pool<std::size_t>(
            4, indexes_below(100000, &given), get_ready, [] { return 0; }, work);
        EXPECT_FALSE(worked_too_soon.load());
        EXPECT_EQ(results.has_value(), ready);
        if (ready) {
            EXPECT_EQ(worked.load(), 100000U);
            ASSERT_EQ(results->size(), 100000U);
            EXPECT_EQ(results->back(), 99999U);
        } else {
            EXPECT_EQ(worked.load(), 0U);
            EXPECT_LT(given.load(), 100000U) << "the feeder was not stopped";
        }
    }
}

TEST(Pool, AFailingFeederStopsTheRunAndItsErrorReachesTheCaller)
{
    auto feed = [](const qvr::GiveBatch<std::size_t>& give) {
        give({1, 2, 3});
        throw std::runtime_error("the walk failed");
    };
    auto work = [](const std::size_t& index, int&) { return index; };
    EXPECT_THROW((void)qvr::run_pool<std::size_t>(
                     2, feed, always_ready(), [] { return 0; }, work),
                 std::runtime_error);
}

// A folder of a few large files is one batch: its files are read at once,
// not one after another by the worker that took the batch.
TEST(Pool, TheItemsOfOneBatchAreSharedAmongTheWorkers)
{
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t in_work = 0;
    std::atomic<std::size_t> alone{0};
    auto work = [&](const std::size_t& index, int&) {
        std::unique_lock lock(mutex);
        ++in_work;
        changed.notify_all();
        // Each item waits, a while at most, for another to be in work beside it.
        if (!changed.wait_for(lock, std::chrono::seconds(2), [&] { return in_work >= 2; }))
            ++alone;
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        lock.lock();
        --in_work;
        changed.notify_all();
        return index;
    };
    auto one_batch = [](const qvr::GiveBatch<std::size_t>& give) { give({0, 1, 2, 3, 4, 5, 6, 7}); };
    const auto results = qvr::run_pool<std::size_t>(
        4, one_batch, always_ready(), [] { return 0; }, work);
    ASSERT_TRUE(results.has_value());
    EXPECT_EQ(*results, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_LE(alone.load(), 1U) << "the batch's items were done one after another";
}

} // namespace
