// POSIX: the ending signals and Ctrl-Z clear the line through handlers that
// write the clear with write(2) alone, which a handler may call.
#include <cerrno>
#include <csignal>
#include <vector>

#include <unistd.h>

#include "collection/progress.hpp"
#include "collection/progress_terminal.hpp"
#include "system/posix/ending_signals.hpp"
#include "system/standard_error.hpp"

namespace qvr {

namespace {

// A handler can reach nothing but this: whether a line is on the terminal.
volatile std::sig_atomic_t line_drawn = 0;

// Ctrl-Z. SIGTTIN and SIGTTOU stop a program in the background, where a
// write to the terminal could itself stop it: their default stays.
constexpr int clearing_stop = SIGTSTP;

void clear_drawn_line()
{
    if (line_drawn == 0)
        return;
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, progress_clear.data(), progress_clear.size());
    line_drawn = 0;
}

extern "C" void clear_then_end(int number)
{
    clear_drawn_line();
    // Installed to reset itself and not to wait: this ends the program the
    // way the signal would have.
    ::raise(number);
}

extern "C" void clear_then_stop(int number)
{
    const int saved_errno = errno;
    clear_drawn_line();
    struct sigaction stop {};
    struct sigaction kept {};
    sigemptyset(&stop.sa_mask);
    stop.sa_handler = SIG_DFL;
    ::sigaction(number, &stop, &kept);
    ::kill(::getpid(), number); // stops here, until the continue
    ::sigaction(number, &kept, nullptr);
    errno = saved_errno;
}

// Installs handler for number unless the parent chose to ignore the signal
// (nohup, a background job's SIGINT), and keeps what it replaced.
void install(int number, void (*handler)(int), int flags, std::vector<std::pair<int, struct sigaction>>& saved)
{
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler;
    action.sa_flags = flags;
    struct sigaction before {};
    if (::sigaction(number, &action, &before) != 0)
        return;
    if (before.sa_handler == SIG_IGN)
        ::sigaction(number, &before, nullptr);
    else
        saved.emplace_back(number, before);
}

} // namespace

struct ProgressTerminal::Saved {
    std::vector<std::pair<int, struct sigaction>> actions;
};

ProgressTerminal::ProgressTerminal() : saved_(std::make_unique<Saved>())
{
    line_drawn = 0;
    // Every signal that ends the process, faults included, clears the line first.
    const auto clear_on = [this](int number) {
        install(number, clear_then_end, SA_RESETHAND | SA_NODEFER, saved_->actions);
    };
    for (const int number : system::outside_ending_signals)
        clear_on(number);
    for (const int number : system::fault_signals)
        clear_on(number);
    system::for_each_realtime_signal(clear_on);
    // SA_RESTART: the workers' reads go on after the continue.
    install(clearing_stop, clear_then_stop, SA_RESTART | SA_NODEFER, saved_->actions);
}

ProgressTerminal::~ProgressTerminal()
{
    for (const auto& [number, action] : saved_->actions)
        ::sigaction(number, &action, nullptr);
    line_drawn = 0;
}

void ProgressTerminal::write(std::string_view bytes)
{
    // Marked before a line is written, so that a signal in the middle of
    // the write still clears what reached the terminal.
    const bool clear = bytes == progress_clear;
    if (!clear)
        line_drawn = 1;
    system::write_standard_error(bytes);
    if (clear)
        line_drawn = 0;
}

} // namespace qvr
