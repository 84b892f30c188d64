// The program entry: runs the menu loop on the terminal (or the pipes) it
// was started on and ends the way the loop ended.

#include <csignal>

#include <unistd.h>

#include "console/console.hpp"
#include "console/terminal.hpp"
#include "shell/program.hpp"

int main()
{
    qvr::Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
    qvr::Console console(terminal);
    qvr::Program program(console);
    const qvr::ProgramEnd end = program.run();
    terminal.close(end, console.screen());
    if (end.signal != 0) {
        std::signal(end.signal, SIG_DFL);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, end.signal);
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        std::raise(end.signal);
    }
    return end.status;
}
