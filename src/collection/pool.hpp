#pragma once
// A fixed pool of workers for a scan: each owns its own state (the reader's
// buffer), takes the next file by index and stores what it found in that
// file's slot, so the results come back in walk order whatever the number
// of workers and whichever finished first.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace qvr {

// The number of workers when the user names none: the machine's cores.
inline unsigned default_jobs() { return std::max(1U, std::thread::hardware_concurrency()); }

// How often the calling thread wakes to report progress while it waits.
inline constexpr std::chrono::milliseconds pool_tick_interval{50};

// Called on the calling thread about every pool_tick_interval while the
// workers run, with the number of items done; for the progress line.
using PoolTick = std::function<void(std::size_t done)>;

// Runs work(index, state) for every index below count on `jobs` workers
// (0: default_jobs()) and returns the results by index. Each worker calls
// make_state() once and passes its state to every item it takes. The
// result type is stored once per item: keep it small for the common case
// (a file that is no image). If a call throws, no new items are started
// and the first exception is rethrown.
template <class MakeState, class Work>
auto run_pool(std::size_t count, unsigned jobs, MakeState make_state, Work work, const PoolTick& tick = {})
{
    using State = std::invoke_result_t<MakeState&>;
    using Result = std::invoke_result_t<Work&, std::size_t, State&>;
    static_assert(!std::is_same_v<Result, bool>, "std::vector<bool> slots are not separate objects");

    std::vector<Result> results(count);
    const std::size_t workers = std::min<std::size_t>(jobs == 0 ? default_jobs() : jobs, count);

    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex mutex; // guards failure and the end of the run
    std::condition_variable finished;
    std::size_t workers_left = workers;

    auto worker = [&] {
        try {
            State state = make_state();
            for (std::size_t i = next++; i < count && !failed; i = next++) {
                results[i] = work(i, state);
                ++done;
            }
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!failure)
                failure = std::current_exception();
            failed = true;
        }
        const std::lock_guard lock(mutex);
        if (--workers_left == 0)
            finished.notify_all();
    };

    std::vector<std::jthread> threads;
    threads.reserve(workers);
    for (std::size_t w = 0; w < workers; ++w)
        threads.emplace_back(worker);
    {
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, pool_tick_interval, [&] { return workers_left == 0; })) {
            if (tick) {
                lock.unlock();
                tick(done.load());
                lock.lock();
            }
        }
    }
    threads.clear(); // joins
    if (failure)
        std::rethrow_exception(failure);
    return results;
}

} // namespace qvr
