#include "cli/arguments.hpp"

#include <getopt.h>

#include <array>
#include <map>
#include <string>

#include "cli/usage_error.hpp"
#include "system/escape.hpp"

namespace qvr {

namespace {

// The long options' values are never characters, so that a fault whose
// option is a character is a short option's, wherever in a cluster it is.
constexpr int json_option = 256;
constexpr int help_long_option = 257;
constexpr int help_option = 'h';
constexpr int own_option_base = 258; // + the index in the command's table

bool is_character(int option) { return option > 0 && option < json_option; }

// getopt_long reads (and reorders) C strings; the operands are handed back
// as the caller's own views, found by the copy each came from.
struct ArgumentCopies {
    explicit ArgumentCopies(std::string_view command, std::span<const std::string_view> args)
    {
        texts.emplace_back(command);
        for (const std::string_view arg : args)
            texts.emplace_back(arg);
        for (std::string& text : texts)
            pointers.push_back(text.data());
        for (std::size_t i = 1; i < pointers.size(); ++i)
            index_of[pointers[i]] = i - 1;
        pointers.push_back(nullptr);
    }
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    std::map<const char*, std::size_t> index_of;
};

// The long names that start with what was typed ("--j": --jobs, --json).
std::vector<std::string> long_names_from(std::string_view typed, const std::vector<option>& options)
{
    std::vector<std::string> names;
    for (const option& o : options)
        if (o.name != nullptr && std::string_view(o.name).starts_with(typed))
            names.push_back(std::string("--") + o.name);
    return names;
}

// arg: the last argument getopt_long took; in the middle of a cluster of
// short options, that is the one before the cluster.
std::string option_fault(std::string_view prefix, std::string_view arg, int option,
                         const std::vector<::option>& options)
{
    if (is_character(option))
        return std::string(prefix) + "unknown option " + quoted(std::string("-") + static_cast<char>(option));
    const bool long_form = arg.starts_with("--");
    if (long_form && option != 0 && arg.find('=') != std::string_view::npos)
        return std::string(prefix) + "option " + quoted(arg.substr(0, arg.find('='))) + " takes no value";
    const std::string_view typed = arg.substr(0, arg.find('='));
    const std::vector<std::string> candidates = long_names_from(typed.substr(2), options);
    if (long_form && candidates.size() > 1) {
        std::string text = std::string(prefix) + "option " + quoted(typed) + " is ambiguous:";
        for (const std::string& name : candidates)
            text += " " + name;
        return text;
    }
    return std::string(prefix) + "unknown option " + quoted(typed);
}

// The option a short name or a value getopt_long gave stands for.
std::size_t own_index(int option, std::span<const CommandOption> own)
{
    if (option >= own_option_base)
        return static_cast<std::size_t>(option - own_option_base);
    for (std::size_t i = 0; i < own.size(); ++i)
        if (own[i].short_name == option)
            return i;
    return own.size();
}

} // namespace

std::string quoted(std::string_view argument)
{
    std::string text = "'";
    text += system::escape_text(argument);
    text += '\'';
    return text;
}

CommandArgs parse_command_args(std::string_view command, std::span<const std::string_view> args,
                               std::span<const CommandOption> own, OptionsStand stand)
{
    std::vector<option> long_options = {
        {"json", no_argument, nullptr, json_option},
        {"help", no_argument, nullptr, help_long_option},
    };
    // '+' first: stop at the first operand; then ':': a missing value is
    // told apart.
    std::string short_options = stand == OptionsStand::before_operands ? "+:h" : ":h";
    for (std::size_t i = 0; i < own.size(); ++i) {
        const int takes = own[i].value != nullptr ? required_argument : no_argument;
        long_options.push_back({own[i].name, takes, nullptr, own_option_base + static_cast<int>(i)});
        if (own[i].short_name != 0) {
            short_options += own[i].short_name;
            if (own[i].value != nullptr)
                short_options += ':';
        }
    }
    std::vector<option> table = long_options;
    table.push_back({nullptr, 0, nullptr, 0}); // getopt_long's table ends with zeros

    ArgumentCopies copies(command, args);
    const int count = static_cast<int>(args.size() + 1);
    // Every parse starts afresh (optind 0) and the faults are worded here,
    // not by getopt (opterr 0).
    optind = 0;
    opterr = 0;
    CommandArgs parsed;
    const std::string prefix = command.empty() ? std::string() : std::string(command) + ": ";
    for (;;) {
        const int option = getopt_long(count, copies.pointers.data(), short_options.c_str(), table.data(), nullptr);
        if (option == -1)
            break;
        if (option == json_option) {
            parsed.json = true;
        } else if (option == help_option || option == help_long_option) {
            parsed.help = true;
        } else if (const std::size_t needing = own_index(optopt, own); option == ':' && needing < own.size()) {
            throw UsageError(prefix + "option " + quoted(std::string("--") + own[needing].name) + " needs " +
                             own[needing].value);
        } else if (const std::size_t index = own_index(option, own); option != '?' && index < own.size()) {
            parsed.options.emplace_back(index, optarg != nullptr ? optarg : "");
        } else {
            const std::string_view arg = copies.pointers[static_cast<std::size_t>(optind - 1)];
            throw UsageError(option_fault(prefix, arg, optopt, long_options));
        }
    }
    parsed.ended_by_double_dash =
        optind > 1 && std::string_view(copies.pointers[static_cast<std::size_t>(optind - 1)]) == "--";
    for (int i = optind; i < count; ++i)
        parsed.operands.push_back(args[copies.index_of.at(copies.pointers[static_cast<std::size_t>(i)])]);
    return parsed;
}

} // namespace qvr
