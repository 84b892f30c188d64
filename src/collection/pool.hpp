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
        std::size_t finished = 0; // items whose results are in
    };
    // Items [first, last) of a batch, for one worker to do.
    struct Share {
        Batch* batch = nullptr;
        std::size_t first = 0;
        std::size_t last = 0;
    };

    explicit Queue(std::size_t workers) : workers_(std::max<std::size_t>(1, workers)) {}

    bool give(std::vector<Item> items)
    {
        const std::lock_guard lock(mutex_);
        if (stopping_)
            return false;
        if (items.empty())
            return true;
        given_ += items.size();
        const std::size_t count = items.size();
        batches_.push_back({std::move(items), std::vector<Result>(count), 0});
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
    // The next share of the items given, waiting for one; no batch once
    // none is left. Where few batches wait, a batch is shared out among the
    // workers, so that a few large files of one folder are read at once;
    // where many wait, a worker takes what is left of one, so that the lock
    // is taken seldom. A deque's elements stay where they are as it grows.
    Share take()
    {
        std::unique_lock lock(mutex_);
        more_.wait(lock, [this] { return next_ < batches_.size() || closed_; });
        if (stopping_ || next_ == batches_.size())
            return {};
        Batch& batch = batches_[next_];
        const std::size_t left = batch.items.size() - next_item_;
        // While more batches wait than there are workers, every worker has
        // a batch of its own to take; past that, the last are shared out.
        const bool plenty = batches_.size() - next_ > workers_;
        const std::size_t count = plenty ? left : std::clamp<std::size_t>(left / workers_, 1, most_per_share);
        Share share{&batch, next_item_, next_item_ + count};
        next_item_ += count;
        if (next_item_ == batch.items.size()) {
            ++next_;
            next_item_ = 0;
        }
        // One wakes the next while there is more to take, rather than
        // every batch waking every worker.
        if (next_ < batches_.size())
            more_.notify_one();
        return share;
    }
    // The share's results are in; a batch whose results are all in lets
    // its items go, so a large tree's items are not held twice to the end.
    void done(const Share& share)
    {
        const std::lock_guard lock(mutex_);
        share.batch->finished += share.last - share.first;
        if (share.batch->finished == share.batch->items.size())
            std::vector<Item>().swap(share.batch->items);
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
    static constexpr std::size_t most_per_share = 16;

    const std::size_t workers_;
    std::mutex mutex_;
    std::condition_variable more_;
    std::deque<Batch> batches_;
    std::size_t next_ = 0;      // the batch being shared out
    std::size_t next_item_ = 0; // its first item not yet taken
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

    const unsigned workers = jobs == 0 ? default_jobs() : jobs;
    pool_parts::Queue<Item, Result> queue(workers);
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
        unsigned workers_left = workers;
        auto worker = [&] {
            try {
                State state = make_state();
                for (auto share = queue.take(); share.batch != nullptr; share = queue.take()) {
                    for (std::size_t i = share.first; i < share.last && !failure.failed(); ++i) {
                        share.batch->results[i] = work(share.batch->items[i], state);
                        ++done;
                    }
                    queue.done(share);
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
