#include "collection/progress.hpp"

#include <cmath>
#include <cstdio>
#include <utility>

namespace qvr {

namespace {

// Back to the line's start, then erase to its end.
constexpr std::string_view clear_line = "\r\x1b[K";

std::string format_duration(long long seconds)
{
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

} // namespace

std::string format_progress(const ProgressCounts& counts, std::chrono::steady_clock::duration elapsed)
{
    const double seconds = std::chrono::duration<double>(elapsed).count();
    const double rate = seconds > 0 ? static_cast<double>(counts.files_done) / seconds : 0.0;
    const std::size_t left = counts.files_found > counts.files_done ? counts.files_found - counts.files_done : 0;
    const std::string time_left = rate > 0 ? format_duration(std::llround(static_cast<double>(left) / rate)) : "--:--";
    char text[160];
    std::snprintf(text, sizeof text, "%zu of %zu files, %.1f MB read, %.0f files/s, %s left", counts.files_done,
                  counts.files_found, static_cast<double>(counts.bytes_read) / 1e6, rate, time_left.c_str());
    return text;
}

ProgressLine::ProgressLine(Sink sink, Now now) : sink_(std::move(sink)), now_(std::move(now)), start_(now_()) {}

void ProgressLine::update(const ProgressCounts& counts)
{
    if (finished_)
        return;
    const Clock::time_point now = now_();
    if (now - start_ < quiet_start || (drawn_ && now - last_draw_ < min_interval))
        return;
    std::string line = "\r";
    line += format_progress(counts, now - start_);
    line += "\x1b[K"; // a shorter line leaves no tail of the last one
    sink_(line);
    last_draw_ = now;
    drawn_ = true;
}

void ProgressLine::finish()
{
    if (finished_)
        return;
    finished_ = true;
    if (drawn_)
        sink_(clear_line);
}

} // namespace qvr
