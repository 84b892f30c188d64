/*
 * Runs the scan command. The arguments become a ScanArgs, scan_collection does the work with those
 * settings, and the finished report is written as text or JSON and yields the exit status.
 * Argument mistakes are thrown as UsageError before the scan starts. Progress and refused renames
 * stay off the standard report output.
 */
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "app/arguments.hpp"
#include "app/command_table.hpp"
#include "app/scan_json.hpp"
#include "app/scan_text.hpp"
#include "app/usage.hpp"
#include "app/usage_error.hpp"
#include "collection/progress.hpp"
#include "collection/scan.hpp"
#include "collection/standard_error.hpp"

namespace qvr {

namespace {

// Each worker holds about a megabyte; more workers than this would only
// wait on the disk.
constexpr unsigned most_jobs = 1024;

struct ScanArgs {
    bool json = false;
    bool rename = false;
    bool help = false;
    unsigned jobs = 0; // 0: the machine's cores
    std::vector<std::string> paths;
};

unsigned parse_jobs(std::string_view value)
{
    unsigned jobs = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
    // The whole value must be digits: "8x" parses as 8 but stops before the x, so it is refused.
    // An empty value, a sign, an overflow, 0 and 1025 are refused too, which leaves 0 free to mean
    // that no count was given.
    if (error != std::errc() || end != value.data() + value.size() || jobs == 0 || jobs > most_jobs)
        throw UsageError("scan: option '--jobs' takes a number from 1 to " + std::to_string(most_jobs) + ", not " +
                         quoted(value));
    return jobs;
}

ScanArgs parse_scan_args(std::span<const std::string_view> args)
{
    ScanArgs parsed;
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Tested first, so after "--" even "--json" or a second "--" is a path.
        if (options_ended || arg == "-" || !arg.starts_with('-')) {
            parsed.paths.emplace_back(arg);
        } else if (arg == "--") {
            options_ended = true;
        } else if (arg == "--json") {
            parsed.json = true;
        } else if (arg == "--rename") {
            parsed.rename = true;
        } else if (arg == "--help" || arg == "-h") {
            parsed.help = true;
        } else if (arg == "--jobs" || arg == "-j") {
            if (i + 1 == args.size())
                throw UsageError("scan: option '--jobs' needs a number");
            // Stepping i past the number keeps the loop from taking it as a path. When --jobs is
            // repeated, the last one wins.
            parsed.jobs = parse_jobs(args[++i]);
        } else if (arg.starts_with("--jobs=")) {
            parsed.jobs = parse_jobs(arg.substr(7));
        } else if (arg.starts_with("-j")) {
            // Reached only after the exact "-j" is ruled out. Anything else after -j must be a
            // number, so "-json" fails on "son".
            parsed.jobs = parse_jobs(arg.substr(2)); // -j4, as make and its kin take it
        } else if (arg.starts_with("--json=") || arg.starts_with("--rename=") || arg.starts_with("--help=")) {
            throw UsageError("scan: option " + quoted(arg.substr(0, arg.find('='))) + " takes no value");
        } else {
            throw UsageError("scan: unknown option " + quoted(arg));
        }
    }
    return parsed;
}

} // namespace

ExitStatus run_scan(const CommandContext& context)
{
    const ScanArgs args = parse_scan_args(context.args);
    if (args.help) {
        context.out.write(usage_text());
        return ExitStatus::ok;
    }
    // Checked after help, so that "scan --help" works without a path.
    if (args.paths.empty())
        throw UsageError("scan: missing path");

    // Progress only where someone watches it: standard error a terminal.
    std::optional<ProgressLine> progress;
    if (standard_error_is_terminal())
        progress.emplace(write_standard_error, [] { return ProgressLine::Clock::now(); });
    const ScanReport report = scan_collection(
        args.paths, {.jobs = args.jobs, .rename = args.rename, .progress = progress ? &*progress : nullptr});

    // Refusals go to err, so JSON on the standard output stays one parsable document.
    for (const ArchiveRename& rename : report.renames)
        if (!rename.error.empty())
            context.err.write(rename_refusal_text(rename));
    if (args.json)
        context.out.line(scan_report_json(report).dump(2));
    else
        context.out.write(scan_report_text(report));
    return static_cast<ExitStatus>(scan_exit_status(report));
}

} // namespace qvr
