#pragma once
// A command's own arguments: its options, then its operands. Each command
// takes --json and --help (-h), and may take options of its own; "--" ends
// the options, and "-" alone is an operand (standard input). Options may
// come among the operands, and a long one may be shortened while it stays
// unique.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// An option of one command beyond --json and --help: a flag, or one that
// takes a value (--jobs N, --jobs=N, -j N, -jN).
struct CommandOption {
    const char* name;            // the long name, without "--"
    char short_name = 0;         // 0: none
    const char* value = nullptr; // what the value is ("a number"); null: a flag
};

struct CommandArgs {
    bool json = false;
    bool help = false;
    bool ended_by_double_dash = false; // "--" came before the operands
    std::vector<std::string_view> operands;
    // The command's own options as given, in order: the index of each in
    // the table passed to parse_command_args, and its value ("" for a flag).
    std::vector<std::pair<std::size_t, std::string>> options;
};

// Where a command's options may stand: anywhere among its operands, or
// only before the first (the program's own, before the command's name).
enum class OptionsStand { anywhere, before_operands };

// Throws UsageError naming the first argument it cannot take, after
// "command: " (nothing for an empty command).
CommandArgs parse_command_args(std::string_view command, std::span<const std::string_view> args,
                               std::span<const CommandOption> own = {}, OptionsStand stand = OptionsStand::anywhere);

// The argument as a usage message quotes it: 'name', its control bytes
// escaped.
std::string quoted(std::string_view argument);

} // namespace qvr
