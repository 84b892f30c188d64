#include "app/entry.hpp"

#include <cstdio>
#include <memory>

#include "app/program.hpp"
#include "console/console.hpp"
#include "console/system.hpp"

namespace qvr {

int run_main(int argc, char** argv)
{
    // The program takes no arguments yet; a command line is read here once
    // it has some.
    (void)argc;
    (void)argv;
    std::unique_ptr<SystemDevice> device;
    try {
        device = open_system_device();
    } catch (const SetupError& e) {
        std::fprintf(stderr, "qvrinfo: %s\n", e.what());
        return setup_failed_status;
    }
    Console console(*device);
    Program program(console);
    const ProgramEnd end = program.run();
    device->close(end, console.screen());
    return end_process(device->final_end(end));
}

} // namespace qvr
