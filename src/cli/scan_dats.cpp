#include "cli/scan_dats.hpp"

#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "catalogues/fixdat.hpp"
#include "cli/cache_use.hpp"
#include "collection/dat_rename.hpp"
#include "collection/dat_scan_report.hpp"
#include "collection/progress.hpp"
#include "collection/progress_terminal.hpp"
#include "collection/scan.hpp"
#include "reports/dat_scan_json.hpp"
#include "reports/dat_scan_text.hpp"
#include "reports/report_json.hpp"
#include "reports/scan_json.hpp"
#include "system/escape.hpp"
#include "system/new_file.hpp"
#include "system/standard_error.hpp"

namespace qvr {

namespace {

void refuse(Output& err, std::string_view file, std::string_view why)
{
    err.write("qvrinfo: ");
    err.write(system::escape_path(file));
    err.write(": ");
    err.line(why);
}

// Today's date in UTC, as a DAT's header gives it: "2027-01-01".
std::string today()
{
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));
    return text;
}

system::ExitStatus write_fixdat(const std::string& file, const DatScanReport& report,
                                std::span<const catalogues::LoadedDat> dats, Output& err)
{
    std::vector<catalogues::FixdatSource> sources;
    for (std::size_t d = 0; d < dats.size(); ++d)
        sources.push_back({dats[d].catalogue, report.tallies[d], dats[d].file});
    const std::string error = system::write_new_file(file, catalogues::write_fixdat(sources, today()));
    if (error.empty())
        return system::ExitStatus::ok;
    refuse(err, file, error);
    return system::ExitStatus::failed;
}

} // namespace

system::ExitStatus scan_with_dats(const DatScanArgs& args, const CommandContext& context)
{
    // Progress only where someone watches it: standard error a terminal. The
    // line is off the terminal once the scan is done, or once a signal ends it.
    std::optional<ProgressTerminal> terminal;
    std::optional<ProgressLine> progress;
    if (system::standard_error_is_terminal()) {
        terminal.emplace();
        progress.emplace([&terminal](std::string_view bytes) { terminal->write(bytes); },
                         [] { return ProgressLine::Clock::now(); }, system::standard_error_columns);
    }
    CacheUse cache(!args.no_cache);
    ScanOptions options{
        .jobs = args.jobs, .rename = args.rename, .progress = progress ? &*progress : nullptr, .cache = cache.reader()};
    // Without a DAT, --verify checks every archive whole against the
    // built-in catalogue's report.
    if (args.dats.files.empty()) {
        options.digests = digest_request(args.dats, {}, true);
        options.count_bytes_to_read = options.digests->reads_whole();
        const ScanReport report = scan_collection(args.paths, options);
        cache.finish(args.json ? nullptr : &context.err);
        return write_scan_report(report, args.json, context.out);
    }

    // The DATs are loaded while the walk begins, on as many threads as the
    // scan has jobs; a DAT refused, or a fixdat that would replace a file,
    // ends the scan before any file is read.
    std::optional<std::vector<catalogues::LoadedDat>> dats;
    auto prepare = [&](ScanOptions& reading) {
        dats = load_dats(args.dats, context.err, args.jobs);
        if (!dats)
            return false;
        if (args.dats.fixdat && !system::name_is_free(*args.dats.fixdat)) {
            refuse(context.err, *args.dats.fixdat, "file exists");
            return false;
        }
        // The header, boot chip and checksum only where a rename may fall
        // back on the built-in release names: a big-endian archive member
        // then costs its directory entry and four bytes.
        reading.digests = digest_request(args.dats, *dats, args.rename);
        reading.count_bytes_to_read = reading.digests->reads_whole();
        return true;
    };
    std::optional<ReadCollection> read = read_collection_when(args.paths, options, prepare);
    if (!read)
        return system::ExitStatus::failed;
    // With --json, standard error is kept for usage errors and failed
    // writes: what the cache had to say is left out there.
    cache.finish(args.json ? nullptr : &context.err);
    std::vector<ArchiveRename> renames;
    if (args.rename)
        renames = rename_to_dat_names(read->files, *dats, args.dats.verify);
    const DatScanReport report =
        build_dat_scan_report(read->walk, std::move(read->files), *dats, args.dats.verify, std::move(renames));
    if (args.json)
        context.out.line(json_text(dat_scan_report_json(report, *dats, args.dats.verify)));
    else
        context.out.write(dat_scan_report_text(report, *dats));
    system::ExitStatus status = dat_scan_exit_status(report);
    if (args.dats.fixdat)
        status = worse(status, write_fixdat(*args.dats.fixdat, report, *dats, context.err));
    return status;
}

} // namespace qvr
