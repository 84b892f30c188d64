#include "console/system.hpp"

#include <csignal>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "console/posix/terminal.hpp"

namespace qvr {

std::unique_ptr<SystemDevice> open_system_device() { return std::make_unique<Terminal>(STDIN_FILENO, STDOUT_FILENO); }

// POSIX streams never translate.
void use_binary_standard_streams() {}

int end_process(const ProgramEnd& end)
{
    // A signal that asked for the end ends the process as it would have.
    if (end.reason == EndReason::terminated && end.code > 0) {
        std::signal(end.code, SIG_DFL);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, end.code);
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        std::raise(end.code);
    }
    if (end.reason == EndReason::output_failed) {
        std::fprintf(stderr, "qvrinfo: cannot write the output: %s\n", std::strerror(end.code));
        return system::status_code(system::ExitStatus::output_failed);
    }
    return system::status_code(shared_status(end.reason));
}

} // namespace qvr
