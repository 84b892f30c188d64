#pragma once
// The program entry, kept in the library so that tests can run the real
// thing in-process.

#include <cstdio>
#include <span>

#include "cli/command_line.hpp"
#include "reports/output.hpp"

namespace qvr {

// Runs the program on its standard input and output and returns its exit
// status (or ends the process by the signal that ended it): the dialogue
// without arguments, the command line with them.
int run_main(int argc, char** argv);

// The command line of argv (the program's name first, then at least one
// argument), writing to out and err.
CommandLineResult run_arguments(std::span<char* const> argv, Output& out, Output& err);

// The command line on two C streams, with the status the process ends
// with: a failed write of the output is named on err ("qvrinfo: cannot
// write the output: No space left on device") and ends with
// system::ExitStatus::output_failed, whatever the command found.
CommandLineResult run_on_streams(std::span<char* const> argv, std::FILE* out, std::FILE* err);

} // namespace qvr
