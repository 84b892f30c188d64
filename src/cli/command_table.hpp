#pragma once
// The commands, from one table: dispatch and the usage text read it.

#include <span>
#include <string_view>

#include "reports/output.hpp"
#include "system/exit_status.hpp"

namespace qvr::cache {
class CachedReader;
}

namespace qvr {

// What a command runs with: its own arguments (after its name), and where
// it writes.
struct CommandContext {
    std::span<const std::string_view> args;
    Output& out;
    Output& err;
};

struct Command {
    std::string_view name;
    std::string_view operands; // as the usage writes them
    std::string_view summary;
    system::ExitStatus (*run)(const CommandContext&);
};

std::span<const Command> commands();

// The command of that name, or nullptr.
const Command* find_command(std::string_view name);

// Each command; they throw UsageError for arguments they cannot take.
system::ExitStatus run_identify(const CommandContext& context);
system::ExitStatus run_show(const CommandContext& context);
system::ExitStatus run_find(const CommandContext& context);
system::ExitStatus run_list(const CommandContext& context);
system::ExitStatus run_scan(const CommandContext& context);

// What identify does once its arguments are read: every file reported, in
// order, whatever the ones before it were; through the cache when one is given.
system::ExitStatus identify_files(std::span<const std::string_view> files, bool json, Output& out, Output& err,
                                  cache::CachedReader* cache = nullptr);

} // namespace qvr
