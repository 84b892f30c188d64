#include "cache/cached_read.hpp"

#include <utility>

#include "cache/cache_platform.hpp"
#include "cache/file_stamp.hpp"
#include "cache/kept_facts.hpp"
#include "images/identify.hpp"

namespace qvr::cache {

namespace {

// What a file's content decides is kept; a failed open or read may not
// happen again, so it is never kept.
bool worth_keeping(const images::FileReport& report) { return report.outcome != images::FileOutcome::unreadable; }

} // namespace

images::FileReport identify_uncached(std::string_view path, ReadKind kind, images::WorkBuffer& work)
{
    return kind == ReadKind::regular ? images::identify_regular_file(path, work) : images::identify_file(path, work);
}

CachedReader::CachedReader(const StoreSettings& settings)
    : store_(settings), clock_(settings.clock), working_(working_folder())
{
}

images::FileReport CachedReader::identify(std::string_view path, ReadKind kind, images::WorkBuffer& work)
{
    if (kind == ReadKind::any && path == "-")
        return identify_uncached(path, kind, work);
    const std::string name(path);
    // The clock before the stamp: a change after it may share the stamp's tick.
    const std::int64_t read_at = clock_ ? clock_() : wall_clock_ns();
    const auto before = stamp_of(name);
    if (!before)
        return identify_uncached(path, kind, work);
    std::string key = absolute_path(name, working_);
    if (const auto kept = store_.find(key, *before, false))
        if (auto report = decode_facts(*kept, path))
            return std::move(*report);

    images::FileReport report = identify_uncached(path, kind, work);
    // Kept only when nothing changed while it was read: the file is
    // examined again, so the two stamps may differ.
    const auto after = stamp_of(name);
    // cppcheck-suppress knownConditionTrueFalse
    if (worth_keeping(report) && after == before)
        store_.keep({.path = std::move(key),
                     .stamp = *before,
                     .read_at = read_at,
                     .verified = false,
                     .value = encode_facts(report)});
    return report;
}

} // namespace qvr::cache
