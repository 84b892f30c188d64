#include "collection/scan.hpp"

#include <memory>
#include <utility>

#include "collection/pool.hpp"
#include "images/identify.hpp"

namespace qvr {

ScannedFile scan_file(const PathList& files, std::size_t index, images::WorkBuffer& work,
                      std::atomic<std::uint64_t>& bytes_read)
{
    const std::string_view path = files[index];
    const ListedFile& listed = files.listed(index);
    images::FileReport report = listed.read_as == ReadAs::named
                                    ? images::identify_file(path, work)
                                    : images::identify_regular_file(path, listed.size, work);
    bytes_read += report.bytes_read;
    switch (report.outcome) {
    case images::FileOutcome::not_image:
    case images::FileOutcome::empty:
    case images::FileOutcome::no_image_in_archive: return nullptr; // counted, never reported
    default: return std::make_unique<images::FileReport>(std::move(report));
    }
}

ScanReport scan_collection(std::span<const std::string> paths, const ScanOptions& options)
{
    const WalkResult walk = walk_paths(paths);
    std::atomic<std::uint64_t> bytes_read{0};
    const std::size_t found = walk.files.size();
    PoolTick tick;
    if (options.progress != nullptr)
        tick = [&](std::size_t done) { options.progress->update({done, found, bytes_read.load()}); };

    // The buffer is about a megabyte: one per worker, made once.
    auto make_buffer = [] { return std::make_unique<images::WorkBuffer>(); };
    auto work = [&](std::size_t index, const std::unique_ptr<images::WorkBuffer>& buffer) {
        return scan_file(walk.files, index, *buffer, bytes_read);
    };
    std::vector<ScannedFile> files = run_pool(found, options.jobs, make_buffer, work, tick);
    if (options.progress != nullptr)
        options.progress->finish();

    std::vector<ArchiveRename> renames;
    if (options.rename)
        renames = rename_archives(files, walk.files);
    return build_scan_report(walk, std::move(files), std::move(renames));
}

} // namespace qvr
