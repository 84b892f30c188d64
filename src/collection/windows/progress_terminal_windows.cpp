// Windows: Ctrl-C, Ctrl-Break and the closing of the console reach a control
// handler on a thread of their own, which clears the line and passes the
// event on, so that the program ends as it would have.
#include <atomic>

#include <windows.h>

#include "collection/progress.hpp"
#include "collection/progress_terminal.hpp"
#include "system/standard_error.hpp"

namespace qvr {

namespace {

// The handler can reach nothing but this: whether a line is on the console.
std::atomic<bool> line_drawn{false};

BOOL WINAPI clear_then_pass_on(DWORD /*event*/)
{
    if (line_drawn.exchange(false))
        system::write_standard_error(progress_clear);
    return FALSE; // the next handler, at last the system's, ends the program
}

} // namespace

struct ProgressTerminal::Saved {};

ProgressTerminal::ProgressTerminal() : saved_(std::make_unique<Saved>())
{
    line_drawn = false;
    SetConsoleCtrlHandler(clear_then_pass_on, TRUE);
}

ProgressTerminal::~ProgressTerminal()
{
    SetConsoleCtrlHandler(clear_then_pass_on, FALSE);
    line_drawn = false;
}

void ProgressTerminal::write(std::string_view bytes)
{
    const bool clear = bytes == progress_clear;
    if (!clear)
        line_drawn = true;
    system::write_standard_error(bytes);
    if (clear)
        line_drawn = false;
}

} // namespace qvr
