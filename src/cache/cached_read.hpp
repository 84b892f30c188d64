#pragma once
// The read of one file through the cache: a file whose entry holds is not
// opened; any other is read, and what was learned is kept for next time.
// Shared by every worker of a scan.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cache/fact_store.hpp"
#include "cache/file_stamp.hpp"
#include "images/digests.hpp"
#include "images/report.hpp"
#include "images/work_buffer.hpp"

namespace qvr::cache {

enum class ReadKind {
    any,     // as identify reads a named file: "-" is standard input
    regular, // a file a walk found to be regular: whatever stands there now that is not, is an error
};

class CachedReader {
public:
    explicit CachedReader(const StoreSettings& settings);

    // The report the reader would give, from the cache where it can.
    // seen_size: how long the walk saw a regular file (unused for any);
    // seen: the file's stamp as the walk took it, or null to take it here;
    // digests: what the file is read for, and an entry answers only a
    // request it was read for.
    images::FileReport identify(std::string_view path, ReadKind kind, std::uint64_t seen_size, images::WorkBuffer& work,
                                const FileStamp* seen = nullptr,
                                const std::optional<images::DigestRequest>& digests = std::nullopt);

    // Begins reading at once what is kept at and under the paths a scan
    // was given ("-" aside), so that looking up their files takes no query
    // (FactStore::begin_load): the reading returned runs on any thread
    // while the lookups begin, and ends before the reader does. Once.
    std::function<void()> begin_load(std::span<const std::string> paths, bool check_as_read);

    // Writes what is kept (the store also writes it when it ends).
    void flush() { store_.flush(); }

private:
    FactStore store_;
    std::function<std::int64_t()> clock_;
    std::string working_;
};

// The report of a file identify names ("-" is standard input), through
// the cache when there is one.
images::FileReport identify_named(CachedReader* cache, std::string_view path, images::WorkBuffer& work,
                                  const std::optional<images::DigestRequest>& digests = std::nullopt);

// The report of a file read without the cache, as the kind says.
images::FileReport identify_uncached(std::string_view path, ReadKind kind, std::uint64_t seen_size,
                                     images::WorkBuffer& work,
                                     const std::optional<images::DigestRequest>& digests = std::nullopt);

} // namespace qvr::cache
