/*
 * Looks up one release by name and format and prints it as card lines or as JSON. The operands are
 * counted first, then the format word is turned into a NameFormat, and the pair goes to
 * release_named. Usage faults leave as UsageError before anything is written, while a release that
 * is not found is an ordinary result with an exit status of its own.
 */
#include <array>

#include <nlohmann/json.hpp>

#include "cli/arguments.hpp"
#include "cli/command_table.hpp"
#include "cli/usage.hpp"
#include "cli/usage_error.hpp"
#include "images/release_match.hpp"
#include "records/key_lookup.hpp"
#include "reports/card_lines.hpp"
#include "reports/report_json.hpp"

namespace qvr {

namespace {

struct FormatWord {
    std::string_view word;
    NameFormat format;
};

constexpr std::array<FormatWord, 3> format_words = {{
    {"pal", NameFormat::pal},
    {"usa", NameFormat::usa},
    {"jap", NameFormat::jap},
}};

NameFormat format_named(std::string_view format)
{
    // The format is a choice of three, so its case does not matter; the
    // name is compared exactly, as the dialogue compares it.
    for (const FormatWord& choice : format_words) {
        if (images::same_name_ignoring_case(choice.word, format))
            return choice.format;
    }
    throw UsageError("find: unknown format " + quoted(format) + " (pal, usa or jap)");
}

} // namespace

system::ExitStatus run_find(const CommandContext& context)
{
    const CommandArgs args = parse_command_args("find", context.args);
    if (args.help) {
        context.out.write(usage_text());
        return system::ExitStatus::ok;
    }
    if (args.operands.empty())
        throw UsageError("find: missing game name and format");
    if (args.operands.size() == 1)
        throw UsageError("find: missing format");
    // A name with blanks must come as one argument: "find Blue Sky pal" gives three operands, and
    // the fault names 'pal'.
    if (args.operands.size() > 2)
        throw UsageError("find: unexpected argument " + quoted(args.operands[2]));

    const gameinfo* release = release_named(args.operands[0], format_named(args.operands[1]));
    // With --json a release that is not found is printed as null, so a script can parse the output
    // either way.
    if (args.json)
        context.out.line(json_text(release ? release_json(*release) : nlohmann::json(nullptr)));
    else if (release == nullptr)
        context.out.line(no_info_text);
    else
        for (const std::string& line : card_lines(*release))
            context.out.line(line);
    return release ? system::ExitStatus::ok : system::ExitStatus::not_all_found;
}

} // namespace qvr
