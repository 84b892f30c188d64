/*
 * Opens the terminal on standard input and output, and turns the program's end into a raised
 * signal or a returned status.
 */
#include "console/system.hpp"

#include <csignal>

#include <unistd.h>

#include "console/posix/terminal.hpp"

namespace qvr {

std::unique_ptr<SystemDevice> open_system_device() { return std::make_unique<Terminal>(STDIN_FILENO, STDOUT_FILENO); }

int end_process(const ProgramEnd& end)
{
    if (end.signal != 0) {
        std::signal(end.signal, SIG_DFL);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, end.signal);
        // Were it still blocked, the raised signal would stay pending and the status be returned
        // instead.
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        std::raise(end.signal);
    }
    return end.status;
}

} // namespace qvr
