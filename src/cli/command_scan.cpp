#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.hpp"
#include "cli/cache_use.hpp"
#include "cli/command_table.hpp"
#include "cli/dat_options.hpp"
#include "cli/scan_dats.hpp"
#include "cli/usage.hpp"
#include "cli/usage_error.hpp"
#include "collection/progress.hpp"
#include "collection/progress_terminal.hpp"
#include "collection/scan.hpp"
#include "reports/scan_json.hpp"
#include "system/standard_error.hpp"

namespace qvr {

namespace {

// Each worker holds about a megabyte; more workers than this would only
// wait on the disk.
constexpr unsigned most_jobs = 1024;

struct ScanArgs {
    bool json = false;
    bool rename = false;
    bool help = false;
    bool no_cache = false;
    unsigned jobs = 0; // 0: the machine's cores
    std::vector<std::string> paths;
    DatChoice dats;
};

unsigned parse_jobs(std::string_view value)
{
    unsigned jobs = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
    if (error != std::errc() || end != value.data() + value.size() || jobs == 0 || jobs > most_jobs)
        throw UsageError("scan: option '--jobs' takes a number from 1 to " + std::to_string(most_jobs) + ", not " +
                         quoted(value));
    return jobs;
}

// The table's order is the index parse_command_args gives back.
constexpr std::array<CommandOption, 6> scan_options = {{
    {.name = "jobs", .short_name = 'j', .value = "a number"},
    {.name = "rename"},
    {.name = "no-cache"},
    dat_option,
    verify_option,
    fixdat_option,
}};
constexpr std::size_t jobs_option = 0;
constexpr std::size_t rename_option = 1;
constexpr std::size_t no_cache_option = 2;

ScanArgs parse_scan_args(std::span<const std::string_view> args)
{
    const CommandArgs common = parse_command_args("scan", args, scan_options);
    ScanArgs parsed;
    parsed.json = common.json;
    parsed.help = common.help;
    for (const auto& [index, value] : common.options) {
        if (index == jobs_option)
            parsed.jobs = parse_jobs(value);
        else if (index == rename_option)
            parsed.rename = true;
        else if (index == no_cache_option)
            parsed.no_cache = true;
        else
            take_dat_option(scan_options[index], value, parsed.dats);
    }
    if (parsed.dats.fixdat && parsed.dats.files.empty())
        throw UsageError("scan: option '--fixdat' needs '--dat'");
    parsed.paths.assign(common.operands.begin(), common.operands.end());
    return parsed;
}

// Progress only where someone watches it: standard error a terminal. The
// line is off the terminal once the scan is done, or once a signal ends it.
ScanReport scan_with_progress(const ScanArgs& args, cache::CachedReader* cache)
{
    ScanOptions options{.jobs = args.jobs, .rename = args.rename, .progress = nullptr, .cache = cache};
    if (!system::standard_error_is_terminal())
        return scan_collection(args.paths, options);
    ProgressTerminal terminal;
    ProgressLine progress([&terminal](std::string_view bytes) { terminal.write(bytes); },
                          [] { return ProgressLine::Clock::now(); }, system::standard_error_columns);
    options.progress = &progress;
    return scan_collection(args.paths, options);
}

} // namespace

system::ExitStatus run_scan(const CommandContext& context)
{
    const ScanArgs args = parse_scan_args(context.args);
    if (args.help) {
        context.out.write(usage_text());
        return system::ExitStatus::ok;
    }
    if (args.paths.empty())
        throw UsageError("scan: missing path");
    if (!args.dats.files.empty() || args.dats.verify)
        return scan_with_dats({args.json, args.rename, args.no_cache, args.jobs, args.paths, args.dats}, context);

    CacheUse cache(!args.no_cache);
    const ScanReport report = scan_with_progress(args, cache.reader());
    // With --json, standard error is kept for usage errors and failed
    // writes: what the cache had to say is left out there.
    cache.finish(args.json ? nullptr : &context.err);
    return write_scan_report(report, args.json, context.out);
}

} // namespace qvr
