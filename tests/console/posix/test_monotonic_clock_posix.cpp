// The terminal's clock, which times the lone Esc's wait: the system's
// monotonic clock in milliseconds, seconds and nanoseconds both counted.
#include <gtest/gtest.h>

#include <ctime>

#include "console/posix/monotonic_clock.hpp"

namespace {

long long system_ms(const timespec& ts) { return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000; }

TEST(MonotonicClock, LiesBetweenTheSystemClockReadBeforeAndAfter)
{
    // Several readings: one can fall where the nanoseconds round to nothing.
    for (int i = 0; i < 3; ++i) {
        timespec before{};
        timespec after{};
        ::clock_gettime(CLOCK_MONOTONIC, &before);
        const long long now = qvr::monotonic_ms();
        ::clock_gettime(CLOCK_MONOTONIC, &after);
        EXPECT_LE(system_ms(before), now);
        EXPECT_LE(now, system_ms(after));
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
}

} // namespace
