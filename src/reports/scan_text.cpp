/*
 * Builds the scan's text report by passing one string through a function for each section. A
 * section with nothing to list adds nothing, while the summary is added every time. add_heading
 * puts an empty line before a section only when the string already has text, so the sections may
 * be empty in any combination without leaving gaps. The releases are walked three times: for those
 * had, those missing and those whose archives were renamed.
 */
#include "reports/scan_text.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "images/verdict.hpp"
#include "system/escape.hpp"

namespace qvr {

namespace {

using images::ImageReport;
using system::append_escaped_path;
using system::append_escaped_text;
using system::escape_path;
using system::escape_text;

// Wide enough for the longest verdict, so the paths after it line up.
constexpr std::size_t verdict_width = 17;

// With title "Missing releases" and count 12 this gives "Missing releases (12):". The string's own
// emptiness tells whether a separator is needed, so no section has to know which ones came before.
void add_heading(std::string& out, std::string_view title, std::size_t count)
{
    if (!out.empty())
        out += '\n';
    out += title;
    out += " (" + std::to_string(count) + "):\n";
}

void add_release_line(std::string& out, const gameinfo& release)
{
    // Two spaces, at least four places for the number and two spaces: release 64 gives "    64  ".
    // A fifth digit widens the column but still fits the buffer.
    char number[16];
    std::snprintf(number, sizeof number, "  %4u  ", static_cast<unsigned>(release.relnum));
    out += number;
    out += release.cardname;
    out += '\n';
}

void add_image_line(std::string& out, const ImageReport& image, std::string_view indent)
{
    const std::string_view verdict = images::verdict_word(images::verdict_of(image));
    out += indent;
    out += verdict;
    // Pads to the column: a verdict of 6 characters gets 11 spaces. The test comes first because
    // the sizes are unsigned, and a longer verdict would wrap the subtraction round to a huge
    // count.
    out.append(verdict.size() < verdict_width ? verdict_width - verdict.size() : 0, ' ');
    // Where the image is: the file, and the member inside an archive.
    out += "  ";
    append_escaped_path(out, image.file);
    if (image.member) {
        out += " (";
        append_escaped_text(out, *image.member);
        out += ')';
    }
    out += '\n';
}

void add_had(std::string& out, const ScanReport& report)
{
    // An empty section is left out, as every other is; the summary has its count.
    if (report.counts.have == 0)
        return;
    // The heading's number comes from the counts but the lines below come from the entries, so the
    // two must be kept in agreement.
    add_heading(out, "Releases had", report.counts.have);
    for (const ReleaseImages& entry : report.releases) {
        if (entry.found.empty())
            continue;
        add_release_line(out, *entry.release);
        // Eight spaces, the width of the number column, put the images under the release's name.
        for (const ImageReport& image : entry.found)
            add_image_line(out, image, "        ");
    }
}

void add_missing(std::string& out, const ScanReport& report)
{
    if (report.counts.missing == 0)
        return;
    add_heading(out, "Missing releases", report.counts.missing);
    for (const ReleaseImages& entry : report.releases)
        if (entry.found.empty())
            add_release_line(out, *entry.release);
}

// A renamed archive's line: the zip names of the releases it holds images of.
struct RenamedArchive {
    // A view of the image's own file name, valid only while the report's images live.
    std::string_view file;
    std::string names;
    // The release whose zip name was added last, compared by address to avoid naming it twice.
    const gameinfo* last_release;
};

void add_renamed(std::string& out, const ScanReport& report)
{
    // One line per archive, as the summary counts them: an archive with
    // images of several releases names each release's zip name once.
    std::vector<RenamedArchive> archives;
    // Maps a file name to its index in archives. An index stays valid when the vector grows, where
    // a pointer or reference would not. The vector keeps the order in which the archives were
    // first met, which the map alone would lose.
    std::map<std::string_view, std::size_t> line_of;
    for (const ReleaseImages& entry : report.releases) {
        for (const ImageReport& image : entry.found) {
            if (!image.renamed)
                continue;
            // The size before the push is the index the new entry will get. When the file is
            // already known, try_emplace changes nothing and returns the stored index.
            const auto [at, added] = line_of.try_emplace(image.file, archives.size());
            if (added) {
                archives.push_back({image.file, std::string(entry.release->zipname), entry.release});
            } else if (RenamedArchive& archive = archives[at->second]; archive.last_release != entry.release) {
                // Images are visited release by release, so comparing with the last release is
                // enough to drop repeats: an archive holding images of releases A, A and B gets
                // the names of A and B, once each.
                archive.names += ", " + std::string(entry.release->zipname);
                archive.last_release = entry.release;
            }
        }
    }
    if (archives.empty())
        return;
    // Counts the lines gathered here, which is the number of distinct archives and not of renamed
    // images.
    add_heading(out, "Renamed archives", archives.size());
    for (const RenamedArchive& archive : archives)
        out += "  " + escape_path(archive.file) + "  released as " + archive.names + '\n';
}

void add_renames_done(std::string& out, const ScanReport& report)
{
    // An empty error marks a rename that was done. They are counted first because the heading,
    // with its number, precedes the lines and must not appear at all for zero.
    const auto done = static_cast<std::size_t>(std::count_if(report.renames.begin(), report.renames.end(),
                                                             [](const ArchiveRename& r) { return r.error.empty(); }));
    if (done == 0)
        return;
    add_heading(out, "Archives given their release names", done);
    for (const ArchiveRename& rename : report.renames)
        if (rename.error.empty())
            out += "  " + escape_path(rename.from) + " -> " + escape_path(rename.to) + '\n';
}

void add_renames_refused(std::string& out, const ScanReport& report)
{
    // The opposite test to add_renames_done, so each rename is listed in exactly one of the two
    // sections.
    const auto refused = static_cast<std::size_t>(std::count_if(
        report.renames.begin(), report.renames.end(), [](const ArchiveRename& r) { return !r.error.empty(); }));
    if (refused == 0)
        return;
    add_heading(out, "Renames refused", refused);
    for (const ArchiveRename& rename : report.renames)
        if (!rename.error.empty())
            out += "  " + escape_path(rename.from) + " -> " + escape_path(rename.to) + ": " + rename.error + '\n';
}

void add_unknown(std::string& out, const ScanReport& report)
{
    if (report.unknown.empty())
        return;
    add_heading(out, "Images not in the catalogue", report.unknown.size());
    for (const ImageReport& image : report.unknown)
        add_image_line(out, image, "  ");
}

void add_errors(std::string& out, const ScanReport& report)
{
    if (report.errors.empty())
        return;
    add_heading(out, "Files that could not be read", report.errors.size());
    // The file, then the member, then the fault, as identify words them.
    for (const ScanError& error : report.errors) {
        out += "  " + escape_path(error.file) + ": ";
        if (error.member)
            out += escape_text(*error.member) + ": ";
        out += error.message + '\n';
    }
}

void add_summary(std::string& out, const ScanCounts& c)
{
    // The fixed text is 114 characters, and ten 64-bit counts take at most 20 digits each. That
    // makes 314 and the closing zero, so 320 is enough; a new count or a longer label needs this
    // sum done again.
    char text[320];
    std::snprintf(text, sizeof text,
                  "\nSummary: files %zu, images %zu, have %zu, intact %zu, missing %zu,\n"
                  "         duplicates %zu, renamed %zu, modified %zu, unknown %zu, errors %zu\n",
                  c.files, c.images, c.have, c.intact, c.missing, c.duplicates, c.renamed, c.modified, c.unknown,
                  c.errors);
    out += text;
}

} // namespace

std::string scan_report_text(const ScanReport& report)
{
    // Room for a line of each image at the first try, so that a large
    // report is not copied as it grows.
    std::size_t room = 4096;
    // An estimate and not a limit: a report that outgrows it only makes the string allocate again.
    // It runs over the files rather than the releases, so images that match no release are counted
    // too.
    for (const std::unique_ptr<images::FileReport>& file : report.files)
        for (const ImageReport& image : file->images)
            room += 2 * image.file.size() + (image.member ? image.member->size() : 0) + 32;
    std::string out;
    out.reserve(room);
    add_had(out, report);
    add_missing(out, report);
    add_renamed(out, report);
    add_renames_done(out, report);
    add_renames_refused(out, report);
    add_unknown(out, report);
    add_errors(out, report);
    add_summary(out, report.counts);
    return out;
}

} // namespace qvr
