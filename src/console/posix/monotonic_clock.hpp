#pragma once
// Milliseconds on the system's monotonic clock, for the terminal's timed
// waits (the lone Esc's).

namespace qvr {

long long monotonic_ms();

} // namespace qvr
