/*
 * Combines one clock reading into whole milliseconds.
 */
#include "console/posix/monotonic_clock.hpp"

#include <ctime>

namespace qvr {

long long monotonic_ms()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // Rounds down: 2 s and 1,999,999 ns give 2001.
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace qvr
