/*
 * Turns the reports of a scan's files into one ScanReport, and gives archives their zip names back
 * on disk. rename_archives has to come first, since it corrects the reports that build_scan_report
 * then takes over. The builder is fed walk errors and files in walk order and sorts each image
 * under its release, the unknown ones or the errors. Its finish derives the counts per release
 * once every file is in. The report owns the files its image lists refer to, so both must stay
 * together.
 */
#include "collection/scan_report.hpp"

#include <algorithm>
#include <utility>

#include "collection/rename.hpp"
#include "images/verdict.hpp"
#include "records/catalogue.hpp"
#include "system/path_parts.hpp"

namespace qvr {

namespace {

using images::FileReport;
using images::ImageFault;
using images::ImageReport;

using images::judge;
using images::Verdict;
using images::verdict_of;

bool is_unreadable(const ImageReport& image) { return verdict_of(image) == Verdict::cannot_be_read; }

// A bare image file has no member, so only an image inside an archive can pass.
bool is_single_renamed_image(const FileReport& report)
{
    return report.outcome == images::FileOutcome::images && report.images.size() == 1 &&
           report.images[0].member.has_value() && report.images[0].release != nullptr && report.images[0].renamed;
}

class ReportBuilder {
public:
    explicit ReportBuilder(std::size_t image_files)
    {
        // Most image files of a collection are one image each, of a release or not.
        report_.files.reserve(image_files);
        report_.unknown.reserve(image_files);
        // One entry per catalogue release, in catalogue order and missing ones included: add_image
        // uses a release's place in the catalogue as its index here.
        report_.releases.reserve(releases.size());
        for (const gameinfo& release : releases)
            report_.releases.push_back({&release, {}});
    }

    void add_walk_error(const WalkError& error) { add_error(error.path, error.message); }

    void add_file(ScannedFile file)
    {
        // Counted before the null check, so that files without an image are in the total too.
        ++report_.counts.files;
        if (!file)
            return;
        if (file->outcome != images::FileOutcome::images) {
            add_error(file->file, file->error);
            return;
        }
        // One bad member makes the archive damaged: its other members are
        // neither images of the collection nor a renamed archive.
        const auto damaged = std::find_if(file->images.begin(), file->images.end(), [](const ImageReport& i) {
            return i.fault == ImageFault::damaged_member || i.fault == ImageFault::crc_mismatch;
        });
        if (damaged != file->images.end()) {
            // The strings are copied into the error, since the report is destroyed with `file` on
            // return.
            add_error(file->file, judge(*damaged).reason, damaged->member);
            return;
        }
        // Counts the archive once, however many of its images are renamed. Those that
        // rename_archives renamed have had the flag cleared.
        if (std::any_of(file->images.begin(), file->images.end(), [](const ImageReport& i) { return i.renamed; }))
            ++report_.counts.renamed;
        for (const ImageReport& image : file->images)
            add_image(image);
        // Moving the pointer leaves the report at its address, so what add_image took from it
        // still holds.
        report_.files.push_back(std::move(file));
    }

    ScanReport finish(std::vector<ArchiveRename> renames)
    {
        ScanCounts& counts = report_.counts;
        for (const ReleaseImages& entry : report_.releases) {
            if (entry.found.empty())
                continue;
            ++counts.have;
            // Counts releases, not surplus images: a release found three times adds one here and
            // one to `have`.
            if (entry.found.size() > 1)
                ++counts.duplicates;
            if (std::any_of(entry.found.begin(), entry.found.end(),
                            [](const ImageReport& i) { return verdict_of(i) == Verdict::intact; }))
                ++counts.intact;
        }
        // Cannot wrap below zero, as each release adds at most one to `have`.
        counts.missing = releases.size() - counts.have;
        // Refused renames raise the count but get no entry in the errors list, so the two can
        // differ.
        counts.errors += static_cast<std::size_t>(
            std::count_if(renames.begin(), renames.end(), [](const ArchiveRename& r) { return !r.error.empty(); }));
        report_.renames = std::move(renames);
        return std::move(report_);
    }

private:
    void add_image(const ImageReport& image)
    {
        if (is_unreadable(image)) {
            add_error(image.file, judge(image).reason, image.member);
            return;
        }
        ++report_.counts.images;
        // No return here: a modified image is still filed under its release or as unknown, and may
        // count in both.
        if (verdict_of(image) == Verdict::modified)
            ++report_.counts.modified;
        if (image.release == nullptr) {
            ++report_.counts.unknown;
            report_.unknown.add(image);
            return;
        }
        // Valid only while `release` points into the catalogue's own array: a pointer to its sixth
        // entry gives index 5.
        const auto index = static_cast<std::size_t>(image.release - releases.data());
        report_.releases.at(index).found.add(image);
    }

    void add_error(const std::string& file, const std::string& message,
                   const std::optional<std::string>& member = std::nullopt)
    {
        ++report_.counts.errors;
        report_.errors.push_back({file, member, message});
    }

    ScanReport report_;
};

} // namespace

std::vector<ArchiveRename> rename_archives(std::vector<ScannedFile>& files, const PathList& listed)
{
    std::vector<ArchiveRename> renames;
    for (std::size_t i = 0; i < files.size(); ++i) {
        ScannedFile& file = files[i];
        // files[i] and listed.listed(i) must be the same file, so the pool's results may not be
        // reordered or thinned out before this.
        if (!file || !is_single_renamed_image(*file) || listed.listed(i).read_as != ReadAs::regular)
            continue;
        ImageReport& image = file->images[0];
        ArchiveRename rename{
            file->file, std::string(system::folder_part(file->file)).append(image.release->zipname), {}};
        // When refused, the report keeps its old name and flag, so the archive still counts as
        // renamed.
        rename.error = rename_no_replace(rename.from, rename.to).error;
        if (rename.error.empty()) {
            file->file = rename.to;
            image.file = rename.to;
            image.renamed = false;
        }
        renames.push_back(std::move(rename));
    }
    return renames;
}

ScanReport build_scan_report(const WalkResult& walk, std::vector<ScannedFile> files, std::vector<ArchiveRename> renames)
{
    // Only sizes the reservations, and has to be taken before the loop below moves the files out.
    ReportBuilder builder(static_cast<std::size_t>(std::count_if(files.begin(), files.end(), [](const ScannedFile& f) {
        return f && f->outcome == images::FileOutcome::images;
    })));
    std::size_t next_error = 0;
    // Walk errors take their place between the files, so errors stay in walk order.
    auto errors_up_to = [&](std::size_t files_before) {
        // An error with files_before 2 is added when i is 2, after files 0 and 1 and before file
        // 2.
        for (; next_error < walk.errors.size() && walk.errors[next_error].files_before <= files_before; ++next_error)
            builder.add_walk_error(walk.errors[next_error]);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        errors_up_to(i);
        builder.add_file(std::move(files[i]));
    }
    // Errors met after the last file have files_before equal to the number of files, which the
    // loop never reaches.
    errors_up_to(files.size());
    return builder.finish(std::move(renames));
}

system::ExitStatus scan_exit_status(const ScanReport& report)
{
    if (report.counts.errors > 0) // a rename refused among them
        return system::ExitStatus::failed;
    // True for an empty list, so a release that is merely missing does not change the exit status.
    auto all_intact = [](const ImageRefs& found) {
        return std::all_of(found.begin(), found.end(),
                           [](const ImageReport& i) { return verdict_of(i) == Verdict::intact; });
    };
    const bool releases_intact = std::all_of(report.releases.begin(), report.releases.end(),
                                             [&](const ReleaseImages& r) { return all_intact(r.found); });
    return releases_intact && report.unknown.empty() ? system::ExitStatus::ok : system::ExitStatus::not_all_found;
}

} // namespace qvr
