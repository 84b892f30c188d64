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

images::FileReport identify_uncached(std::string_view path, ReadKind kind, std::uint64_t seen_size,
                                     images::WorkBuffer& work)
{
    return kind == ReadKind::regular ? images::identify_regular_file(path, seen_size, work)
                                     : images::identify_file(path, work);
}

CachedReader::CachedReader(const StoreSettings& settings)
    : store_(settings), clock_(settings.clock), working_(working_folder())
{
}

images::FileReport CachedReader::identify(std::string_view path, ReadKind kind, std::uint64_t seen_size,
                                          images::WorkBuffer& work, const FileStamp* seen)
{
    if (kind == ReadKind::any && path == "-")
        return identify_uncached(path, kind, seen_size, work);
    const std::string name(path);
    // The clock before the stamp: a change after it may share the stamp's tick.
    const std::int64_t read_at = clock_ ? clock_() : wall_clock_ns();
    const auto before = seen != nullptr ? std::optional<FileStamp>(*seen) : stamp_of(name);
    // A file the walk saw at another size has changed since: the reader
    // judges it as it is now, and says so where it shrank.
    if (!before || (kind == ReadKind::regular && before->size != seen_size))
        return identify_uncached(path, kind, seen_size, work);
    std::string key = absolute_path(name, working_);
    if (const auto kept = store_.find(key, *before, false))
        if (auto report = decode_facts(*kept, path))
            return std::move(*report);

    images::FileReport report = identify_uncached(path, kind, seen_size, work);
    // Kept only when nothing changed while it was read: the file is
    // examined again, so the two stamps may differ.
    const auto after = stamp_of(name);
    std::string value = worth_keeping(report) ? encode_facts(report) : std::string{};
    // cppcheck-suppress knownConditionTrueFalse
    if (!value.empty() && after == before)
        store_.keep({.path = std::move(key),
                     .stamp = *before,
                     .read_at = read_at,
                     .verified = false,
                     .value = std::move(value)});
    return report;
}

} // namespace qvr::cache
