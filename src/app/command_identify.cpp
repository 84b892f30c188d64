/*
 * Runs the identify command: parses its arguments, reads each named file through the cache or
 * straight from disk, and reports in text or JSON. The worst status over the files becomes the
 * exit status. Text goes out file by file, while JSON is gathered and written once at the end.
 */
#include <nlohmann/json.hpp>

#include <array>

#include "app/arguments.hpp"
#include "app/cache_use.hpp"
#include "app/command_table.hpp"
#include "app/image_facts.hpp"
#include "app/report_json.hpp"
#include "app/report_text.hpp"
#include "app/usage.hpp"
#include "app/usage_error.hpp"
#include "cache/cached_read.hpp"
#include "images/identify.hpp"

namespace qvr {

namespace {

constexpr std::array<CommandOption, 1> identify_options = {{{.name = "no-cache"}}};

} // namespace

ExitStatus identify_files(std::span<const std::string_view> files, bool json, Output& out, Output& err,
                          cache::CachedReader* cache)
{
    // One buffer of about the checked megabyte, reused for every file.
    images::WorkBuffer work;
    ExitStatus status = ExitStatus::ok;
    nlohmann::json array = nlohmann::json::array();
    bool first_block = true;
    for (const std::string_view file : files) {
        const images::FileReport report =
            cache != nullptr ? cache->identify(file, cache::ReadKind::any, work) : images::identify_file(file, work);
        // Text output returns its own status from the writer; the JSON branch has to ask
        // file_status for it.
        if (json) {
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

ExitStatus run_identify(const CommandContext& context)
{
    const CommandArgs args = parse_command_args("identify", context.args, identify_options);
    if (args.help) {
        context.out.write(usage_text());
        return ExitStatus::ok;
    }
    if (args.operands.empty())
        throw UsageError("identify: missing file");
    // no-cache is the sole option accepted, so an empty option list means the cache is in use.
    // With a null reader, identify_files reads each file directly.
    CacheUse cache(args.options.empty());
    const ExitStatus status = identify_files(args.operands, args.json, context.out, context.err, cache.reader());
    cache.finish(context.err);
    return status;
}

} // namespace qvr
