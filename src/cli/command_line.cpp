#include "cli/command_line.hpp"

#include "cli/arguments.hpp"
#include "cli/command_table.hpp"
#include "cli/usage.hpp"
#include "cli/usage_error.hpp"
#include "system/file_source.hpp"

namespace qvr {

namespace {

CommandLineResult dispatch(std::span<const std::string_view> args, Output& out, Output& err)
{
    const std::string_view first = args.front();
    if (first == "--help" || first == "-h") {
        out.write(usage_text());
        return {};
    }
    if (first == "--version" || first == "-V") {
        out.line(version_text());
        return {};
    }
    if (const Command* command = find_command(first))
        return {command->run({args.subspan(1), out, err})};
    if (first.starts_with('-') && first != "-")
        throw UsageError("unknown option " + quoted(first));
    // A command's name wins over a file of that name. Files named without a
    // command (dropped on the program's icon) are identified, their
    // arguments read as identify reads them.
    if (!system::names_existing_file(first))
        throw UsageError("unknown command " + quoted(first));
    return {run_identify({args, out, err}), true};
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
