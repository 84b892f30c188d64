/*
 * Turns a scan's report into one JSON object and writes the report in the format the caller chose.
 * scan_report_json builds a list for each section and moves the lists into the final object beside
 * the summary counts. Images go through image_json, so they have the same keys here as anywhere
 * else. write_scan_report returns a status taken from the report alone, so the choice of format
 * cannot change it.
 */
#include "reports/scan_json.hpp"

#include "reports/report_json.hpp"
#include "reports/scan_text.hpp"
#include "system/escape.hpp"

namespace qvr {

namespace {

using nlohmann::json;

json text(std::string_view raw) { return system::escape_invalid_utf8(raw); }

json summary_json(const ScanCounts& c)
{
    return json{{"files", c.files},     {"images", c.images},         {"have", c.have},       {"intact", c.intact},
                {"missing", c.missing}, {"duplicates", c.duplicates}, {"renamed", c.renamed}, {"modified", c.modified},
                {"unknown", c.unknown}, {"errors", c.errors}};
}

json release_entry_json(const ReleaseImages& entry)
{
    // Made an array from the start: a plain json value is null, and a release with no images would
    // then show null instead of an empty list.
    json found = json::array();
    for (const images::ImageReport& image : entry.found)
        found.push_back(image_json(image));
    return json{{"number", entry.release->relnum},
                {"name", text(entry.release->cardname)},
                {"zipname", text(entry.release->zipname)},
                {"found", std::move(found)}};
}

} // namespace

json scan_report_json(const ScanReport& report)
{
    json releases = json::array();
    // Had and missing releases share this list; a missing one is an entry whose "found" is empty.
    for (const ReleaseImages& entry : report.releases)
        releases.push_back(release_entry_json(entry));
    json unknown = json::array();
    for (const images::ImageReport& image : report.unknown)
        unknown.push_back(image_json(image));
    json errors = json::array();
    for (const ScanError& error : report.errors)
        errors.push_back(json{{"file", text(error.file)},
                              {"member", error.member ? text(*error.member) : json(nullptr)},
                              {"error", text(error.message)}});
    json renames = json::array();
    // An empty error means the rename was done and is written as null; a refused rename keeps both
    // names and says why.
    for (const ArchiveRename& rename : report.renames)
        renames.push_back(json{{"from", text(rename.from)},
                               {"to", text(rename.to)},
                               {"error", rename.error.empty() ? json(nullptr) : text(rename.error)}});
    return json{{"summary", summary_json(report.counts)},
                {"releases", std::move(releases)},
                {"unknown", std::move(unknown)},
                {"errors", std::move(errors)},
                {"renames", std::move(renames)}};
}

system::ExitStatus write_scan_report(const ScanReport& report, bool json, Output& out)
{
    // The JSON text has no final newline, so line() adds it. The text report ends with its own, so
    // write() is enough. The parameter json hides the type alias of the same name in this
    // function.
    if (json)
        out.line(json_text(scan_report_json(report)));
    else
        out.write(scan_report_text(report));
    return scan_exit_status(report);
}

} // namespace qvr
