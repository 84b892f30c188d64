#pragma once
// A command's own arguments: its options, then its operands. Each command
// takes --json and --help (-h); "--" ends the options, and "-" alone is an
// operand (standard input). Options may come among the operands.

#include <span>
#include <string_view>
#include <vector>

namespace qvr {

struct CommandArgs {
    bool json = false;
    bool help = false;
    std::vector<std::string_view> operands;
};

// Throws UsageError naming the first argument it cannot take.
CommandArgs parse_command_args(std::string_view command, std::span<const std::string_view> args);

// The argument as a usage message quotes it: 'name', its control bytes
// escaped.
std::string quoted(std::string_view argument);

} // namespace qvr
