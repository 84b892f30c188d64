#pragma once
// The command line: with arguments, the program is a tool for scripts.
// Results go to out, diagnostics to err.

#include <span>
#include <string_view>

#include "reports/output.hpp"
#include "system/exit_status.hpp"

namespace qvr {

struct CommandLineResult {
    system::ExitStatus status = system::ExitStatus::ok;
    // The arguments named no command but files, as when files are dropped
    // on the program's icon: a console opened for this run alone should
    // stay until the user has read it.
    bool started_for_dropped_files = false;
};

// args: the arguments after the program's name, at least one.
CommandLineResult run_command_line(std::span<const std::string_view> args, Output& out, Output& err);

} // namespace qvr
