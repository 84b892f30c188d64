/*
 * Merges the walk's errors, the file reports and the renames into one DatScanReport, and derives
 * the exit status from it. A first pass sorts the files into errors and usable images; a second
 * matches each of those images against every DAT, and the tallies are made from the findings.
 * Findings name an image by its index in report.images, so that list must be complete before
 * matching starts and keep its order after.
 */
#include "collection/dat_scan_report.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "catalogues/image_match.hpp"
#include "images/verdict.hpp"

namespace qvr {

namespace {

using images::ImageFault;
using images::ImageReport;

bool is_damaged(const ImageReport& image)
{
    return image.fault == ImageFault::damaged_member || image.fault == ImageFault::crc_mismatch;
}

} // namespace

DatScanReport build_dat_scan_report(const WalkResult& walk, std::vector<ScannedFile> files,
                                    std::span<const catalogues::LoadedDat> dats, bool verify,
                                    std::vector<ArchiveRename> renames)
{
    DatScanReport report;
    // Most image files of a collection are one image each.
    report.images.reserve(static_cast<std::size_t>(std::ranges::count_if(
        files, [](const ScannedFile& f) { return f && f->outcome == images::FileOutcome::images; })));
    // Refused renames are added to counts.errors further down but not to this list, so the count
    // can exceed the list's length.
    const auto add_error = [&](const std::string& file, const std::string& message,
                               const std::optional<std::string>& member = std::nullopt) {
        ++report.counts.errors;
        report.errors.push_back({file, member, message});
    };
    std::size_t next_walk_error = 0;
    // Walk errors take their place between the files, so errors stay in walk order.
    const auto walk_errors_up_to = [&](std::size_t files_before) {
        // An error with files_before 2 is added after files 0 and 1 and before file 2. The index
        // only moves forward, which relies on walk.errors being in ascending order of
        // files_before.
        for (; next_walk_error < walk.errors.size() && walk.errors[next_walk_error].files_before <= files_before;
             ++next_walk_error)
            add_error(walk.errors[next_walk_error].path, walk.errors[next_walk_error].message);
    };
    for (std::size_t f = 0; f < files.size(); ++f) {
        walk_errors_up_to(f);
        ScannedFile& file = files[f];
        // Counted before the check below, so a file without a report still counts as a file,
        // though it adds no image and no error.
        ++report.counts.files;
        if (!file)
            continue;
        if (file->outcome != images::FileOutcome::images) {
            add_error(file->file, file->error);
            continue;
        }
        // One bad member makes the archive damaged, its other members with it.
        const auto damaged = std::ranges::find_if(file->images, is_damaged);
        // One error stands for the whole archive, and the continue keeps its intact members out of
        // the images and the matching.
        if (damaged != file->images.end()) {
            add_error(file->file, images::judge(*damaged).reason, damaged->member);
            continue;
        }
        // Here images are sorted one by one. One without digests becomes an error, because the
        // matching pass reads the digests without checking.
        for (const ImageReport& image : file->images) {
            if (images::verdict_of(image) == images::Verdict::cannot_be_read)
                add_error(image.file, images::judge(image).reason, image.member);
            else if (!image.digests)
                add_error(image.file, "not read to its end", image.member);
            else
                report.images.add(image);
        }
        // Handed over only after the loop, since the file must not be read here once it is moved
        // from.
        report.images.keep(std::move(file));
    }
    // Picks up the errors that the walk met after its last file.
    walk_errors_up_to(files.size());
    report.counts.images = report.images.size();

    std::vector<std::vector<catalogues::Finding>> findings(dats.size());
    std::vector<catalogues::RomMatch> found;
    for (std::size_t i = 0; i < report.images.size(); ++i) {
        const ImageReport& image = report.images[i];
        const images::ImageDigests& digests = *image.digests;
        const bool big_endian = image.byte_order == images::ByteOrder::big_endian;
        bool listed = false;
        bool good = false;
        for (std::size_t d = 0; d < dats.size(); ++d) {
            found.clear();
            catalogues::match_image(dats[d].catalogue, digests.big_endian, big_endian ? nullptr : &digests.as_stored,
                                    verify, found);
            for (const catalogues::RomMatch& match : found) {
                // Findings of other kinds are recorded too, for the tallies; only a matched one
                // makes the image listed.
                findings[d].push_back({static_cast<std::uint32_t>(i), match});
                if (match.kind == catalogues::MatchKind::matched) {
                    listed = true;
                    // One good dump is enough: an image that one DAT marks as a bad dump and
                    // another lists as good does not set bad_dumps.
                    good = good || !match.bad_dump;
                }
            }
        }
        if (!listed)
            report.unlisted.push_back(i);
        else if (!good)
            report.bad_dumps = true;
    }
    report.counts.unlisted = report.unlisted.size();
    report.tallies.reserve(dats.size());
    // Kept in the order of dats, because write_fixdat pairs the two by index.
    for (std::size_t d = 0; d < dats.size(); ++d)
        report.tallies.emplace_back(dats[d].catalogue, findings[d]);
    // A refused rename is an error of the scan, as without --dat.
    report.counts.errors += static_cast<std::size_t>(
        std::ranges::count_if(renames, [](const ArchiveRename& r) { return !r.error.empty(); }));
    report.renames = std::move(renames);
    return report;
}

system::ExitStatus dat_scan_exit_status(const DatScanReport& report)
{
    // Errors outrank unlisted images and bad dumps. The tallies are not consulted, so games
    // missing from the collection leave the status ok.
    if (report.counts.errors != 0)
        return system::ExitStatus::failed;
    if (report.counts.unlisted != 0 || report.bad_dumps)
        return system::ExitStatus::not_all_found;
    return system::ExitStatus::ok;
}

} // namespace qvr
