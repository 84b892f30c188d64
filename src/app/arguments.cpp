#include "app/arguments.hpp"

#include <string>

#include "app/usage_error.hpp"
#include "images/escape.hpp"

namespace qvr {

std::string quoted(std::string_view argument)
{
    std::string text = "'";
    text += images::escape_text(argument);
    text += '\'';
    return text;
}

CommandArgs parse_command_args(std::string_view command, std::span<const std::string_view> args)
{
    CommandArgs parsed;
    const std::string prefix = std::string(command) + ": ";
    bool options_ended = false;
    for (const std::string_view arg : args) {
        if (options_ended || arg == "-" || !arg.starts_with('-')) {
            parsed.operands.push_back(arg);
        } else if (arg == "--") {
            options_ended = true;
        } else if (arg == "--json") {
            parsed.json = true;
        } else if (arg == "--help" || arg == "-h") {
            parsed.help = true;
        } else if (arg.starts_with("--json=") || arg.starts_with("--help=")) {
            throw UsageError(prefix + "option " + quoted(arg.substr(0, arg.find('='))) + " takes no value");
        } else {
            throw UsageError(prefix + "unknown option " + quoted(arg));
        }
    }
    return parsed;
}

} // namespace qvr
