#include "cli/command_line.hpp"

#include <array>
#include <string>
#include <vector>

#include "cli/arguments.hpp"
#include "cli/command_table.hpp"
#include "cli/usage.hpp"
#include "cli/usage_error.hpp"
#include "system/file_source.hpp"
#include "system/path_parts.hpp"

namespace qvr {

namespace {

// The program's own options, before a command or files: --help, --version
// and --json, which is passed on.
constexpr std::array<CommandOption, 1> program_options = {{{.name = "version", .short_name = 'V'}}};

// Without a command, the first operand is a file (dropped on the program's
// icon, say) when it cannot be a misspelt command: it names something that
// is there, holds a dot or a path separator, or is "-".
bool names_a_file(std::string_view operand)
{
    return operand == "-" || operand.find('.') != std::string_view::npos ||
           operand.find_first_of(system::path_separators()) != std::string_view::npos ||
           system::names_existing_file(operand);
}

CommandLineResult dispatch(std::span<const std::string_view> args, Output& out, Output& err)
{
    const CommandArgs leading = parse_command_args("", args, program_options, OptionsStand::before_operands);
    if (leading.help) {
        out.write(usage_text());
        return {};
    }
    if (!leading.options.empty()) {
        out.line(version_text());
        return {};
    }
    if (leading.operands.empty())
        throw UsageError("missing command or file");

    // What the command reads: the options passed on, then the rest of the
    // line, from the first operand on (options stop there).
    const std::vector<std::string_view>& rest = leading.operands;
    const std::string_view first = rest.front();
    std::vector<std::string_view> passed;
    if (leading.json)
        passed.emplace_back("--json");
    if (const Command* command = find_command(first)) {
        passed.insert(passed.end(), rest.begin() + 1, rest.end());
        return {command->run({passed, out, err})};
    }
    if (!names_a_file(first))
        throw UsageError("unknown command " + quoted(first));
    // A command's name wins over a file of that name; the files are read
    // as identify reads its arguments.
    if (leading.ended_by_double_dash)
        passed.emplace_back("--");
    passed.insert(passed.end(), rest.begin(), rest.end());
    return {run_identify({passed, out, err}), true};
}

} // namespace

CommandLineResult run_command_line(std::span<const std::string_view> args, Output& out, Output& err)
{
    try {
        return dispatch(args, out, err);
    } catch (const UsageError& e) {
        err.write("qvrinfo: ");
        err.line(e.what());
        err.line(try_help);
        return {system::ExitStatus::failed};
    }
}

} // namespace qvr
