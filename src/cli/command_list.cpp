/*
 * Prints the releases in their table's order, as aligned text or as one JSON array. The text form
 * goes over the table twice, first to measure the widest name and then to write the lines.
 */
#include <algorithm>

#include <nlohmann/json.hpp>

#include "cli/arguments.hpp"
#include "cli/command_table.hpp"
#include "cli/usage.hpp"
#include "cli/usage_error.hpp"
#include "records/catalogue.hpp"
#include "reports/report_json.hpp"

namespace qvr {

namespace {

// Fills up with blanks on the right and never cuts: at width 5, "42" gets three blanks, and a text
// of six characters stays whole.
std::string padded(std::string_view text, std::size_t width)
{
    std::string line(text);
    line.resize(std::max(width, text.size()), ' ');
    return line;
}

// Number, name and zip name in aligned columns, two blanks apart.
void write_list(Output& out)
{
    std::size_t name_width = 0;
    for (const gameinfo& release : releases)
        name_width = std::max(name_width, release.cardname.size());
    for (const gameinfo& release : releases) {
        const std::string number = std::to_string(release.relnum);
        // Width 5 leaves the two blanks after a number of up to three digits.
        out.write(padded(number, 5));
        out.write(padded(release.cardname, name_width + 2));
        // Last on the line and not padded, so no blanks trail after it.
        out.line(release.zipname);
    }
}

} // namespace

system::ExitStatus run_list(const CommandContext& context)
{
    const CommandArgs args = parse_command_args("list", context.args);
    if (args.help) {
        context.out.write(usage_text());
        return system::ExitStatus::ok;
    }
    if (!args.operands.empty())
        throw UsageError("list: unexpected argument " + quoted(args.operands.front()));
    if (!args.json) {
        write_list(context.out);
        return system::ExitStatus::ok;
    }
    nlohmann::json array = nlohmann::json::array();
    for (const gameinfo& release : releases)
        array.push_back(release_json(release));
    context.out.line(json_text(array));
    return system::ExitStatus::ok;
}

} // namespace qvr
