#pragma once
// The scan's pool of workers, fed while it runs: a feeder on a thread of
// its own (the walk) hands over items in batches as it finds them, and the
// workers take each batch as soon as it is given, so that reading starts
// with the first folder listed rather than after the last. Each worker
// owns its own state (the reader's buffer); the results come back in the
// order the items were given, whatever the number of workers and whichever
// finished first.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace qvr {

// The number of workers when the user names none: the machine's cores.
inline unsigned default_jobs() { return std::max(1U, std::thread::hardware_concurrency()); }

// How often the calling thread wakes to report progress while it waits.
inline constexpr std::chrono::milliseconds pool_tick_interval{50};

// Hands a batch over to the workers; false once the run is being stopped,
// when the feeder should return.
template <class Item> using GiveBatch = std::function<bool(std::vector<Item>)>;

// Called on the calling thread about every pool_tick_interval while the
// pool runs, with the items done and the items given so far.
using PoolTick = std::function<void(std::size_t done, std::size_t given)>;

namespace pool_parts {

// The batches given, each with its results; shared by the feeder, the
// workers and the calling thread.
template <class Item, class Result> class Queue {
public:
    struct Batch {
        std::vector<Item> items;
        std::vector<Result> results;
    };

    bool give(std::vector<Item> items)
    {
        const std::lock_guard lock(mutex_);
        if (stopping_)
            return false;
        if (items.empty())
            return true;
        given_ += items.size();
        batches_.push_back({std::move(items), {}});
        more_.notify_one();
        return true;
    }
    // No batch follows.
    void close()
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        more_.notify_all();
    }
    // No batch is taken or given any more.
    void stop()
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        closed_ = true;
        more_.notify_all();
    }
    // The next batch, waiting for one; null once none is left to take.
    // A deque's elements stay where they are as it grows.
    Batch* take()
    {
        std::unique_lock lock(mutex_);
        more_.wait(lock, [this] { return next_ < batches_.size() || closed_; });
        if (stopping_ || next_ == batches_.size())
            return nullptr;
        return &batches_[next_++];
    }
    std::size_t given()
    {
        const std::lock_guard lock(mutex_);
        return given_;
    }
    // Once every thread has ended: the results in the order given.
    std::vector<Result> results()
    {
        std::vector<Result> all;
        all.reserve(given_);
        for (Batch& batch : batches_)
            std::move(batch.results.begin(), batch.results.end(), std::back_inserter(all));
        return all;
    }

private:
    std::mutex mutex_;
    std::condition_variable more_;
    std::deque<Batch> batches_;
    std::size_t next_ = 0;
    std::size_t given_ = 0;
    bool closed_ = false;
    bool stopping_ = false;
};

// The first failure of any thread of the run.
class Failure {
public:
    void record()
    {
        const std::lock_guard lock(mutex_);
        if (!failure_)
            failure_ = std::current_exception();
        failed_ = true;
    }
    bool failed() const { return failed_; }
    void rethrow()
    {
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    std::mutex mutex_;
    std::exception_ptr failure_;
    std::atomic<bool> failed_{false};
};

} // namespace pool_parts

// Runs feed(give) on a thread of its own and work(item, state) for every
// item it gives on `jobs` workers (0: default_jobs()), each with the state
// make_state() made it once. The workers start once ready(), run on the
// calling thread while the feeder goes on, returns true; when it returns
// false the feeder is stopped, no item is worked on, and the result is
// nullopt. If any of them throws, the run stops and the first exception is
// rethrown once every thread has ended.
template <class Item, class Feed, class Ready, class MakeState, class Work>
auto run_pool(unsigned jobs, Feed feed, Ready ready, MakeState make_state, Work work, const PoolTick& tick = {})
{
    using State = std::invoke_result_t<MakeState&>;
    using Result = std::invoke_result_t<Work&, const Item&, State&>;
    static_assert(!std::is_same_v<Result, bool>, "std::vector<bool> slots are not separate objects");

    pool_parts::Queue<Item, Result> queue;
    pool_parts::Failure failure;
    std::atomic<std::size_t> done{0};
    std::optional<std::vector<Result>> results;
    {
        std::jthread feeder([&] {
            try {
                feed(GiveBatch<Item>([&queue](std::vector<Item> items) { return queue.give(std::move(items)); }));
            } catch (...) {
                failure.record();
                queue.stop();
            }
            queue.close();
        });
        bool go = false;
        try {
            go = ready();
        } catch (...) {
            failure.record();
        }
        if (!go || failure.failed()) {
            queue.stop();
            feeder.join();
            failure.rethrow();
            return results;
        }

        std::mutex mutex; // guards the end of the run
        std::condition_variable finished;
        const unsigned workers = jobs == 0 ? default_jobs() : jobs;
        unsigned workers_left = workers;
        auto worker = [&] {
            try {
                State state = make_state();
                while (auto* batch = queue.take()) {
                    batch->results.resize(batch->items.size());
                    for (std::size_t i = 0; i < batch->items.size() && !failure.failed(); ++i) {
                        batch->results[i] = work(batch->items[i], state);
                        ++done;
                    }
                    // Done with: a large tree's items are not held twice to the end.
                    std::vector<Item>().swap(batch->items);
                }
            } catch (...) {
                failure.record();
                queue.stop();
            }
            const std::lock_guard lock(mutex);
            if (--workers_left == 0)
                finished.notify_all();
        };
        std::vector<std::jthread> threads;
        threads.reserve(workers);
        for (unsigned w = 0; w < workers; ++w)
            threads.emplace_back(worker);
        {
            std::unique_lock lock(mutex);
            while (!finished.wait_for(lock, pool_tick_interval, [&] { return workers_left == 0; })) {
                if (tick) {
                    lock.unlock();
                    tick(done.load(), queue.given());
                    lock.lock();
                }
            }
        }
        threads.clear(); // joins
        feeder.join();
    }
    failure.rethrow();
    results = queue.results();
    return results;
}

} // namespace qvr
