/*
 * Turns a command's arguments into flags and operands with getopt_long, and words the error thrown
 * for an option it refuses. parse_command_args copies the arguments into C strings, lets
 * getopt_long reorder the pointers, then maps those left over back to the caller's arguments.
 * getopt_long keeps its place in process-wide variables, so two parses must not overlap.
 */
#include "app/arguments.hpp"

#include <getopt.h>

#include <array>
#include <map>
#include <string>

#include "app/usage_error.hpp"
#include "images/escape.hpp"

namespace qvr {

namespace {

// Must not be 0: getopt_long leaves this value in optopt for --json=x, and option_fault takes 0 to
// mean an unknown long option.
constexpr int json_option = 1; // no short form
constexpr int help_option = 'h';

// getopt_long reads (and reorders) C strings; the operands are handed back
// as the caller's own views, found by the copy each came from.
struct ArgumentCopies {
    explicit ArgumentCopies(std::string_view command, std::span<const std::string_view> args)
    {
        texts.emplace_back(command);
        for (const std::string_view arg : args)
            texts.emplace_back(arg);
        // Pointers wait until texts is complete, since a growing vector moves its strings and
        // short ones may hold their characters inside themselves.
        for (std::string& text : texts)
            pointers.push_back(text.data());
        // Keyed by address, not text, so equal arguments stay apart; slot 0 is the command, hence
        // i - 1.
        for (std::size_t i = 1; i < pointers.size(); ++i)
            index_of[pointers[i]] = i - 1;
        pointers.push_back(nullptr);
    }
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    std::map<const char*, std::size_t> index_of;
};

std::string option_fault(std::string_view prefix, std::string_view arg, int option)
{
    const bool long_form = arg.starts_with("--");
    // --json=1 comes with option 1 and lands here; --foo=3 comes with 0 and is reported below as
    // '--foo', without its value.
    if (long_form && option != 0 && arg.find('=') != std::string_view::npos)
        return std::string(prefix) + "option " + quoted(arg.substr(0, arg.find('='))) + " takes no value";
    if (!long_form && option != 0)
        return std::string(prefix) + "unknown option " + quoted(std::string("-") + static_cast<char>(option));
    return std::string(prefix) + "unknown option " + quoted(arg.substr(0, arg.find('=')));
}

} // namespace

std::string quoted(std::string_view argument)
{
    std::string text = "'";
    text += images::escape_text(argument);
    text += '\'';
    return text;
}

CommandArgs parse_command_args(std::string_view command, std::span<const std::string_view> args)
{
    static constexpr std::array<option, 3> long_options = {{
        {"json", no_argument, nullptr, json_option},
        {"help", no_argument, nullptr, help_option},
        {nullptr, 0, nullptr, 0},
    }};
    ArgumentCopies copies(command, args);
    const int count = static_cast<int>(args.size() + 1);
    // Every parse starts afresh (optind 0) and the faults are worded here,
    // not by getopt (opterr 0, and ':' so a missing value is told apart).
    optind = 0;
    opterr = 0;
    CommandArgs parsed;
    const std::string prefix = std::string(command) + ": ";
    for (;;) {
        const int option = getopt_long(count, copies.pointers.data(), ":h", long_options.data(), nullptr);
        if (option == -1)
            break;
        if (option == json_option) {
            parsed.json = true;
        } else if (option == help_option) {
            parsed.help = true;
        } else {
            const std::string_view arg = copies.pointers[static_cast<std::size_t>(optind - 1)];
            throw UsageError(option_fault(prefix, arg, optopt));
        }
    }
    // By default getopt_long has moved the operands behind the options: a.zip --json b.zip becomes
    // --json a.zip b.zip with optind 2, and the addresses lead back to args[0] and args[2].
    for (int i = optind; i < count; ++i)
        parsed.operands.push_back(args[copies.index_of.at(copies.pointers[static_cast<std::size_t>(i)])]);
    return parsed;
}

} // namespace qvr
