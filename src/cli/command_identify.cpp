/*
 * Reports on each named file, as text or as one JSON array, and returns a status gathered over
 * them all. run_identify sorts the options and hands over to identify_with_dats when dat files or
 * verify were given. Otherwise it opens the cache, lets identify_files read through it, and
 * finishes it afterwards.
 */
#include <array>

#include <nlohmann/json.hpp>

#include "cache/cached_read.hpp"
#include "cli/arguments.hpp"
#include "cli/cache_use.hpp"
#include "cli/command_table.hpp"
#include "cli/dat_options.hpp"
#include "cli/identify_dats.hpp"
#include "cli/usage.hpp"
#include "cli/usage_error.hpp"
#include "reports/image_facts.hpp"
#include "reports/report_json.hpp"
#include "reports/report_text.hpp"

namespace qvr {

namespace {

// The table's order is the index parse_command_args gives back.
constexpr std::array<CommandOption, 3> identify_options = {{{.name = "no-cache"}, dat_option, verify_option}};
// Each other index goes to take_dat_option, so a new entry that is no dat option needs a branch of
// its own in run_identify.
constexpr std::size_t no_cache_option = 0;

} // namespace

system::ExitStatus identify_files(std::span<const std::string_view> files, bool json, Output& out, Output& err,
                                  cache::CachedReader* cache)
{
    // One buffer of about the checked megabyte, reused for every file.
    images::WorkBuffer work;
    // Starting at ok, an empty list of files returns ok, and with JSON prints an empty array.
    system::ExitStatus status = system::ExitStatus::ok;
    nlohmann::json array = nlohmann::json::array();
    bool first_block = true;
    for (const std::string_view file : files) {
        const images::FileReport report = cache::identify_named(cache, file, work);
        if (json) {
            // Held back until the last file is read, as the output is one array; text goes out
            // file by file.
            append_file_json(array, report);
            status = worse(status, file_status(report));
        } else {
            status = worse(status, write_file_text(out, err, report, first_block));
        }
    }
    if (json)
        out.line(json_text(array));
    return status;
}

system::ExitStatus run_identify(const CommandContext& context)
{
    const CommandArgs args = parse_command_args("identify", context.args, identify_options);
    if (args.help) {
        context.out.write(usage_text());
        return system::ExitStatus::ok;
    }
    if (args.operands.empty())
        throw UsageError("identify: missing file");
    DatChoice dats;
    bool no_cache = false;
    for (const auto& [index, value] : args.options) {
        if (index == no_cache_option)
            no_cache = true;
        else
            take_dat_option(identify_options[index], value, dats);
    }
    // Decided before CacheUse is made, so this path opens no cache here and only passes on whether
    // one is wanted.
    if (!dats.files.empty() || dats.verify)
        return identify_with_dats(args.operands, args.json, dats, !no_cache, context.out, context.err);
    // Must outlive identify_files, which is given only a plain pointer to the reader, null when no
    // cache is used.
    CacheUse cache(!no_cache);
    const system::ExitStatus status =
        identify_files(args.operands, args.json, context.out, context.err, cache.reader());
    // With --json, standard error is kept for usage errors and failed
    // writes: what the cache had to say is left out there.
    cache.finish(args.json ? nullptr : &context.err);
    return status;
}

} // namespace qvr
