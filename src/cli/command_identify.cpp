#include <nlohmann/json.hpp>

#include "cli/arguments.hpp"
#include "cli/command_table.hpp"
#include "cli/usage.hpp"
#include "cli/usage_error.hpp"
#include "images/identify.hpp"
#include "reports/image_facts.hpp"
#include "reports/report_json.hpp"
#include "reports/report_text.hpp"

namespace qvr {

system::ExitStatus identify_files(std::span<const std::string_view> files, bool json, Output& out, Output& err)
{
    // One buffer of about the checked megabyte, reused for every file.
    images::WorkBuffer work;
    system::ExitStatus status = system::ExitStatus::ok;
    nlohmann::json array = nlohmann::json::array();
    bool first_block = true;
    for (const std::string_view file : files) {
        const images::FileReport report = images::identify_file(file, work);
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

system::ExitStatus run_identify(const CommandContext& context)
{
    const CommandArgs args = parse_command_args("identify", context.args);
    if (args.help) {
        context.out.write(usage_text());
        return system::ExitStatus::ok;
    }
    if (args.operands.empty())
        throw UsageError("identify: missing file");
    return identify_files(args.operands, args.json, context.out, context.err);
}

} // namespace qvr
