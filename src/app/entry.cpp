/*
 * Chooses between the interactive dialogue and the command line by whether arguments were given,
 * and turns the outcome of either into the process's exit status. A command passes from run_tool
 * through run_on_streams, which owns the buffered outputs and checks that they were written, to
 * run_arguments, which strips the program's name.
 */
#include "app/entry.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "app/allocator_steps.hpp"
#include "app/console_hold.hpp"
#include "app/program.hpp"
#include "console/console.hpp"
#include "console/system.hpp"

namespace qvr {

namespace {

int run_dialogue()
{
    std::unique_ptr<SystemDevice> device;
    try {
        device = open_system_device();
    } catch (const SetupError& e) {
        std::fprintf(stderr, "qvrinfo: %s\n", e.what());
        return system::status_code(system::ExitStatus::failed);
    }
    Console console(*device);
    Program program(console);
    const ProgramEnd end = program.run();
    device->close(end, console.screen());
    return end_process(device->final_end(end));
}

int run_tool(int argc, char** argv)
{
    grow_heaps_in_large_steps();
    const CommandLineResult result =
        run_on_streams(std::span<char* const>(argv, static_cast<std::size_t>(argc)), stdout, stderr);
    // Files dropped on the program's icon, or any command, in a console
    // made for this run alone: the window would close with the report.
    hold_console_for_reading();
    return system::status_code(result.status);
}

} // namespace

CommandLineResult run_on_streams(std::span<char* const> argv, std::FILE* out_file, std::FILE* err_file)
{
    FileOutput out(out_file);
    FileOutput err(err_file);
    CommandLineResult result = run_arguments(argv, out, err);
    // Buffered output may fail only here, after the command has finished, so its own status is
    // replaced when the flush fails.
    if (!out.flush()) {
        // Copied at once, since writing the message may itself change errno.
        const int error = errno;
        err.write("qvrinfo: cannot write the output: ");
        err.line(std::strerror(error));
        result.status = system::ExitStatus::output_failed;
    }
    (void)err.flush();
    return result;
}

CommandLineResult run_arguments(std::span<char* const> argv, Output& out, Output& err)
{
    std::vector<std::string_view> args;
    // The views point into argv, which must outlive the call; subspan(1) needs at least the
    // program's name.
    for (char* const arg : argv.subspan(1))
        args.emplace_back(arg);
    return run_command_line(args, out, err);
}

int run_main(int argc, char** argv)
{
    use_binary_standard_streams();
    // An argc of 0 also goes to the dialogue, so run_tool always has an argument to pass on.
    if (argc <= 1)
        return run_dialogue();
    return run_tool(argc, argv);
}

} // namespace qvr
