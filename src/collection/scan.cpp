#include "collection/scan.hpp"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "collection/pool.hpp"
#include "images/identify.hpp"

namespace qvr {

ScannedFile scan_file(std::string_view path, const ListedFile& listed, images::WorkBuffer& work,
                      std::atomic<std::uint64_t>& bytes_read, cache::CachedReader* cache,
                      const std::optional<images::DigestRequest>& digests)
{
    const bool named = listed.read_as == ReadAs::named;
    images::FileReport report;
    if (cache == nullptr) {
        report = named ? images::identify_file(path, work, digests)
                       : images::identify_regular_file(path, listed.size, work, digests);
    } else if (listed.stamped) {
        // The walk's stat is the stamp: a file unchanged since is not examined again.
        const cache::FileStamp seen{.device = listed.device,
                                    .inode = listed.inode,
                                    .size = listed.size,
                                    .modified = listed.modified,
                                    .changed = listed.changed};
        report = cache->identify(path, cache::ReadKind::regular, listed.size, work, &seen, digests);
    } else {
        report = cache->identify(path, named ? cache::ReadKind::any : cache::ReadKind::regular, listed.size, work,
                                 nullptr, digests);
    }
    bytes_read += report.bytes_read;
    switch (report.outcome) {
    case images::FileOutcome::not_image:
    case images::FileOutcome::empty:
    case images::FileOutcome::no_image_in_archive: return nullptr; // counted, never reported
    default: return std::make_unique<images::FileReport>(std::move(report));
    }
}

namespace {

// A file as the workers get it: its own copy, since the walk's list grows
// while they read.
struct FileToRead {
    std::string path;
    ListedFile listed;
};

// Files the walk hands over at a time: enough to keep the queue's lock
// rare, few enough that reading starts as soon as a folder is listed (the
// pool shares a batch out where workers would wait).
constexpr std::size_t files_per_batch = 64;

} // namespace

std::optional<ReadCollection> read_collection_when(std::span<const std::string> paths, ScanOptions options,
                                                   const PrepareReading& prepare)
{
    WalkResult walk;
    std::atomic<std::uint64_t> bytes_read{0};
    std::atomic<std::uint64_t> bytes_to_read{0};
    auto feed = [&](const GiveBatch<FileToRead>& give) {
        std::size_t handed = 0;
        walk = walk_paths(paths, options.jobs, [&](const PathList& listed) {
            while (handed < listed.size()) {
                std::vector<FileToRead> batch;
                const std::size_t end = std::min(listed.size(), handed + files_per_batch);
                batch.reserve(end - handed);
                for (; handed < end; ++handed) {
                    batch.push_back({std::string(listed[handed]), listed.listed(handed)});
                    bytes_to_read += listed.listed(handed).size;
                }
                if (!give(std::move(batch)))
                    return false;
            }
            return true;
        });
    };
    // What the cache holds of the tree is read on a thread of its own while
    // the walk begins, and what decides the reading (the DATs) on the
    // calling thread meanwhile. One worker begins at once, each lookup
    // waiting for its row, and the reading, faster than the walk, checks
    // the rows for it; several begin once the rows are read, since the
    // reading, the walk and the listing ahead would share the cores with
    // them, and the reading is what every lookup waits on.
    std::exception_ptr load_failure; // before the thread, which is joined first
    std::jthread cache_load;
    const bool one_worker = (options.jobs == 0 ? default_jobs() : options.jobs) == 1;
    auto ready = [&] {
        if (options.cache != nullptr)
            if (std::function<void()> read = options.cache->begin_load(paths, one_worker))
                cache_load = std::jthread([read = std::move(read), &load_failure] {
                    try {
                        read();
                    } catch (...) {
                        load_failure = std::current_exception();
                    }
                });
        const bool go = !prepare || prepare(options);
        if (!one_worker && cache_load.joinable())
            cache_load.join();
        return go;
    };
    PoolTick tick;
    if (options.progress != nullptr)
        tick = [&](std::size_t done, std::size_t found) {
            options.progress->update(
                {done, found, bytes_read.load(), options.count_bytes_to_read ? bytes_to_read.load() : 0});
        };
    // The buffer is about a megabyte: one per worker, made once.
    auto make_buffer = [] { return std::make_unique<images::WorkBuffer>(); };
    auto work = [&](const FileToRead& file, const std::unique_ptr<images::WorkBuffer>& buffer) {
        return scan_file(file.path, file.listed, *buffer, bytes_read, options.cache, options.digests);
    };
    auto files = run_pool<FileToRead>(options.jobs, feed, ready, make_buffer, work, tick);
    if (cache_load.joinable())
        cache_load.join();
    if (load_failure)
        std::rethrow_exception(load_failure);
    if (!files)
        return std::nullopt;
    if (options.progress != nullptr)
        options.progress->finish();
    if (options.cache != nullptr)
        options.cache->flush();
    return ReadCollection{std::move(walk), std::move(*files)};
}

ReadCollection read_collection(std::span<const std::string> paths, const ScanOptions& options)
{
    return std::move(*read_collection_when(paths, options, {}));
}

ScanReport scan_collection(std::span<const std::string> paths, const ScanOptions& options)
{
    ReadCollection read = read_collection(paths, options);
    std::vector<ArchiveRename> renames;
    if (options.rename)
        renames = rename_archives(read.files, read.walk.files);
    return build_scan_report(read.walk, std::move(read.files), std::move(renames));
}

} // namespace qvr
