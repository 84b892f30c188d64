#include "collection/scan.hpp"

#include <future>
#include <memory>
#include <utility>

#include "collection/pool.hpp"
#include "images/identify.hpp"

namespace qvr {

ScannedFile scan_file(const PathList& files, std::size_t index, images::WorkBuffer& work,
                      std::atomic<std::uint64_t>& bytes_read, cache::CachedReader* cache,
                      const std::optional<images::DigestRequest>& digests)
{
    const std::string_view path = files[index];
    const ListedFile& listed = files.listed(index);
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

ReadCollection read_collection(std::span<const std::string> paths, const ScanOptions& options)
{
    // What the cache holds of the tree is read while the tree is walked.
    std::future<void> loading;
    if (options.cache != nullptr)
        loading = std::async(std::launch::async, [&] { options.cache->load_under(paths); });
    WalkResult walk = walk_paths(paths);
    if (loading.valid())
        loading.get();
    std::atomic<std::uint64_t> bytes_read{0};
    const std::size_t found = walk.files.size();
    std::uint64_t bytes_to_read = 0;
    if (options.count_bytes_to_read)
        for (std::size_t i = 0; i < found; ++i)
            bytes_to_read += walk.files.listed(i).size;
    PoolTick tick;
    if (options.progress != nullptr)
        tick = [&](std::size_t done) { options.progress->update({done, found, bytes_read.load(), bytes_to_read}); };

    // The buffer is about a megabyte: one per worker, made once.
    auto make_buffer = [] { return std::make_unique<images::WorkBuffer>(); };
    auto work = [&](std::size_t index, const std::unique_ptr<images::WorkBuffer>& buffer) {
        return scan_file(walk.files, index, *buffer, bytes_read, options.cache, options.digests);
    };
    std::vector<ScannedFile> files = run_pool(found, options.jobs, make_buffer, work, tick);
    if (options.progress != nullptr)
        options.progress->finish();
    if (options.cache != nullptr)
        options.cache->flush();
    return {std::move(walk), std::move(files)};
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
