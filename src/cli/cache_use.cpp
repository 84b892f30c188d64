/*
 * Gathers the cache's notices in memory while a command reads through it; finish then flushes the
 * cache and prints them. Without a reader, both steps do nothing.
 */
#include "cli/cache_use.hpp"

#include "cache/cache_platform.hpp"

namespace qvr {

CacheUse::CacheUse(bool wanted)
{
    if (!wanted)
        return;
    const auto folder = cache::default_cache_folder();
    if (!folder)
        return;
    // The store calls this under its own lock: one line at a time.
    reader_ = std::make_unique<cache::CachedReader>(
        cache::StoreSettings{.folder = *folder,
                             .notice = [this](std::string_view line) { notices_.emplace_back(line); },
                             .clock = {},
                             .batch = 512,
                             .entry_bound = cache::most_entries,
                             .load_bound = cache::loaded_bytes_bound});
}

// reader_ is declared after notices_ and so destroyed first: its callback never outlives the
// vector it fills.
CacheUse::~CacheUse() = default;

void CacheUse::finish(Output* err)
{
    // Flushed before the loop, so that a notice given during the flush is still printed.
    if (reader_)
        reader_->flush();
    for (const std::string& line : notices_)
        if (err != nullptr)
            err->line(line);
    notices_.clear();
}

} // namespace qvr
