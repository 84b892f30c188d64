// The allocator told to grow in large steps really is: a worker's first
// allocation gets a heap that is already several megabytes, so the reports
// it makes afterwards cost no system call each.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>

#include "app/allocator_steps.hpp"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QVR_OWN_ALLOCATOR 1 // the sanitizers bring theirs, which has no such setting
#endif

namespace qvr {
namespace {

// The size of the mapping of this process that holds the address; 0 when
// none does.
std::uint64_t mapping_size_at(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // "low-high perms ...", in hexadecimal.
        std::uintptr_t low = 0;
        std::uintptr_t high = 0;
        const char* const end = line.data() + line.size();
        const auto [dash, low_error] = std::from_chars(line.data(), end, low, 16);
        if (low_error != std::errc() || dash == end || *dash != '-')
            continue;
        if (std::from_chars(dash + 1, end, high, 16).ec != std::errc())
            continue;
        if (low <= at && at < high)
            return high - low;
    }
    return 0;
}

// In a fresh process, where a new thread gets a new heap: the writable
// part of the heap of a thread's first small allocation.
[[noreturn]] void exit_with_a_threads_first_heap_in_mib()
{
    grow_heaps_in_large_steps();
    std::uint64_t size = 0;
    std::thread([&size] {
        void* volatile block = std::malloc(64);
        size = mapping_size_at(block);
        std::free(block);
    }).join();
    std::_Exit(static_cast<int>(std::min<std::uint64_t>(size >> 20, 100)));
}

TEST(AllocatorSteps, AThreadsFirstHeapIsLargeEnoughForManyReports)
{
#if defined(QVR_OWN_ALLOCATOR)
    GTEST_SKIP() << "the sanitizer's allocator is in use";
#elif !defined(__GLIBC__)
    GTEST_SKIP() << "only glibc's allocator is told";
#else
    // A death test's own process: no thread of this one has a heap yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        exit_with_a_threads_first_heap_in_mib(),
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) >= 8 && WEXITSTATUS(status) < 100; }, "");
#endif
}

} // namespace
} // namespace qvr
