#include "collection/progress.hpp"

#include <cmath>
#include <cstdio>
#include <utility>

namespace qvr {

namespace {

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

std::string_view cut_to_columns(std::string_view text, std::size_t columns)
{
    std::size_t end = 0;
    for (std::size_t taken = 0; end < text.size(); ++end) {
        const bool starts_character = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (starts_character && taken++ == columns)
            break;
    }
    return text.substr(0, end);
}

ProgressLine::ProgressLine(Sink sink, Now now, Columns columns)
    : sink_(std::move(sink)), now_(std::move(now)), columns_(std::move(columns)), start_(now_())
{
}

void ProgressLine::update(const ProgressCounts& counts)
{
    if (finished_)
        return;
    const Clock::time_point now = now_();
    if (now - start_ < quiet_start || (drawn_ && now - last_draw_ < min_interval))
        return;
    const std::size_t known = columns_ ? columns_() : 0;
    const std::size_t width = known > 0 ? known : unknown_width_columns;
    // A line that wrapped would leave its first rows behind at the next
    // redraw. The last column stays free too: a character written there
    // leaves the cursor waiting to wrap, where the erase would take it.
    const std::string text = format_progress(counts, now - start_);
    std::string line = "\r";
    line += cut_to_columns(text, width - 1);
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
        sink_(progress_clear);
}

} // namespace qvr
