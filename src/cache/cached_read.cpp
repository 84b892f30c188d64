#include "cache/cached_read.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "cache/cache_platform.hpp"
#include "cache/file_stamp.hpp"
#include "cache/kept_facts.hpp"
#include "cache/kept_readings.hpp"
#include "images/identify.hpp"

namespace qvr::cache {

namespace {

// What a file's content decides is kept; a failed open or read may not
// happen again, so it is never kept.
bool worth_keeping(const images::FileReport& report) { return report.outcome != images::FileOutcome::unreadable; }

} // namespace

images::FileReport identify_uncached(std::string_view path, ReadKind kind, std::uint64_t seen_size,
                                     images::WorkBuffer& work, const std::optional<images::DigestRequest>& digests)
{
    return kind == ReadKind::regular ? images::identify_regular_file(path, seen_size, work, digests)
                                     : images::identify_file(path, work, digests);
}

images::FileReport identify_named(CachedReader* cache, std::string_view path, images::WorkBuffer& work,
                                  const std::optional<images::DigestRequest>& digests)
{
    return cache != nullptr ? cache->identify(path, ReadKind::any, 0, work, nullptr, digests)
                            : images::identify_file(path, work, digests);
}

CachedReader::CachedReader(const StoreSettings& settings)
    : store_(settings), clock_(settings.clock), working_(working_folder())
{
}

std::function<void()> CachedReader::begin_load(std::span<const std::string> paths, bool check_as_read)
{
    std::vector<std::string> roots;
    roots.reserve(paths.size());
    for (const std::string& path : paths)
        if (path != "-")
            roots.push_back(absolute_path(path, working_));
    return store_.begin_load(roots, check_as_read);
}

images::FileReport CachedReader::identify(std::string_view path, ReadKind kind, std::uint64_t seen_size,
                                          images::WorkBuffer& work, const FileStamp* seen,
                                          const std::optional<images::DigestRequest>& digests)
{
    if (kind == ReadKind::any && path == "-")
        return identify_uncached(path, kind, seen_size, work, digests);
    const auto now = [this] { return clock_ ? clock_() : wall_clock_ns(); };
    // A file the walk stamped is looked up as it is; the clock is read
    // before a file is read, and before its stamp where it is taken here
    // (a change after the clock may share the stamp's tick).
    std::string name;
    std::int64_t read_at = 0;
    std::optional<FileStamp> before;
    if (seen != nullptr) {
        before = *seen;
    } else {
        name.assign(path);
        read_at = now();
        before = stamp_of(name);
    }
    // A file the walk saw at another size has changed since: the reader
    // judges it as it is now, and says so where it shrank.
    if (!before || (kind == ReadKind::regular && before->size != seen_size))
        return identify_uncached(path, kind, seen_size, work, digests);
    std::string key = absolute_path(path, working_);
    const std::uint32_t way = reading_way(digests);
    std::string holder;
    const std::optional<std::string_view> kept = store_.find(key, *before, false, holder);
    if (kept)
        if (const auto facts = reading_facts(*kept, way))
            if (auto report = decode_facts(*facts, path))
                return std::move(*report);
    std::vector<KeptReading> readings = kept ? decode_readings(*kept) : std::vector<KeptReading>{};
    if (seen != nullptr) {
        name.assign(path);
        read_at = now();
    }

    images::FileReport report = identify_uncached(path, kind, seen_size, work, digests);
    // Kept only when nothing changed while it was read: the file is
    // examined again, so the two stamps may differ.
    const auto after = stamp_of(name);
    std::string value = worth_keeping(report) ? encode_facts(report) : std::string{};
    // cppcheck-suppress knownConditionTrueFalse
    if (value.empty() || after != before)
        return report;
    // The entry's other readings are of the same unchanged file: kept beside this one.
    std::erase_if(readings, [way](const KeptReading& reading) { return reading.way == way; });
    readings.push_back({.way = way, .facts = std::move(value)});
    const bool verified = std::ranges::any_of(readings, [](const KeptReading& r) { return way_is_verified(r.way); });
    store_.keep({.path = std::move(key),
                 .stamp = *before,
                 .read_at = read_at,
                 .verified = verified,
                 .value = encode_readings(readings)});
    return report;
}

} // namespace qvr::cache
