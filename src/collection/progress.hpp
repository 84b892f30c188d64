#pragma once
// The progress line of a long scan, on standard error when it is a
// terminal: redrawn in place at most ten times a second, not at all during
// the first second, cut to the terminal's width, and cleared at the end.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qvr {

struct ProgressCounts {
    std::size_t files_done = 0;
    std::size_t files_found = 0;
    std::uint64_t bytes_read = 0;
};

// What clears a drawn line: back to the line's start, then erase to its end.
inline constexpr std::string_view progress_clear = "\r\x1b[K";

// "120 of 4000 files, 12.5 MB read, 60 files/s, 1:04 left"; the time left
// is "--:--" until a file is done.
std::string format_progress(const ProgressCounts& counts, std::chrono::steady_clock::duration elapsed);

// The first `columns` characters of text, one column each, never cutting a
// UTF-8 sequence in two.
std::string_view cut_to_columns(std::string_view text, std::size_t columns);

class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using Sink = std::function<void(std::string_view)>;
    // The terminal's width, 0 when it is not known; read at each draw, so
    // that a resized terminal gets lines that fit.
    using Columns = std::function<std::size_t()>;

    static constexpr std::chrono::milliseconds quiet_start{1000};
    static constexpr std::chrono::milliseconds min_interval{100};
    static constexpr std::size_t unknown_width_columns = 80;

    // The run starts at the first reading of now(). Without columns the
    // width is unknown.
    ProgressLine(Sink sink, Now now, Columns columns = nullptr);
    // Clears a drawn line also when a scan ends by an exception; the sink
    // must not throw.
    ~ProgressLine() { finish(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Redraws the line when it is due; cheap to call more often.
    void update(const ProgressCounts& counts);
    // Clears the line if one was drawn; later updates draw nothing.
    void finish();

private:
    Sink sink_;
    Now now_;
    Columns columns_;
    Clock::time_point start_;
    Clock::time_point last_draw_{};
    bool drawn_ = false;
    bool finished_ = false;
};

} // namespace qvr
