#pragma once
// A whole scan: the walk, the files read by a pool of workers each with
// its own buffer, the progress line, the renames and the report.

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "collection/progress.hpp"
#include "collection/scan_report.hpp"
#include "collection/walk.hpp"
#include "images/work_buffer.hpp"

namespace qvr {

struct ScanOptions {
    unsigned jobs = 0;                // 0: the machine's cores
    bool rename = false;              // give renamed archives their zip names back
    ProgressLine* progress = nullptr; // null: no progress (standard error is no terminal)
};

// The walk's file at index, read in the worker's buffer and held to what
// the walk saw of it; what it read is added to bytes_read for the progress
// line.
ScannedFile scan_file(const PathList& files, std::size_t index, images::WorkBuffer& work,
                      std::atomic<std::uint64_t>& bytes_read);

ScanReport scan_collection(std::span<const std::string> paths, const ScanOptions& options);

} // namespace qvr
