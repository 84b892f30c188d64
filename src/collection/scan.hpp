#pragma once
// A whole scan: the walk, the files read by a pool of workers each with
// its own buffer, the progress line, the renames and the report.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cache/cached_read.hpp"
#include "collection/progress.hpp"
#include "collection/scan_report.hpp"
#include "collection/walk.hpp"
#include "images/digests.hpp"
#include "images/work_buffer.hpp"

namespace qvr {

struct ScanOptions {
    unsigned jobs = 0;                    // 0: the machine's cores
    bool rename = false;                  // give renamed archives their zip names back
    ProgressLine* progress = nullptr;     // null: no progress (standard error is no terminal)
    cache::CachedReader* cache = nullptr; // null: every file read, nothing kept
    // The digests each image is read for (catalogues from DAT files, or
    // checking archives whole); nullopt: none.
    std::optional<images::DigestRequest> digests{};
    // The progress line counts the bytes read of the files' whole size:
    // for a request that reads every file whole.
    bool count_bytes_to_read = false;
};

// A file of the walk, read in the worker's buffer unless the cache holds
// it, and held to what the walk saw of it; what it read is added to
// bytes_read for the progress line.
ScannedFile scan_file(std::string_view path, const ListedFile& listed, images::WorkBuffer& work,
                      std::atomic<std::uint64_t>& bytes_read, cache::CachedReader* cache = nullptr,
                      const std::optional<images::DigestRequest>& digests = std::nullopt);

// The walk and every file of it read, in walk order, with the progress
// line. Files are read as the walk lists them.
struct ReadCollection {
    WalkResult walk;
    std::vector<ScannedFile> files;
};
ReadCollection read_collection(std::span<const std::string> paths, const ScanOptions& options);

// Decides, on the calling thread while the walk begins, how the files are
// read (it may set the options' digests and count), or that none is read:
// false, when nothing is read and no file opened.
using PrepareReading = std::function<bool(ScanOptions& options)>;

// read_collection once prepare said yes; nullopt when it said no.
std::optional<ReadCollection> read_collection_when(std::span<const std::string> paths, ScanOptions options,
                                                   const PrepareReading& prepare);

ScanReport scan_collection(std::span<const std::string> paths, const ScanOptions& options);

} // namespace qvr
