#pragma once
// The terminal's job control: raw mode only while the program's process
// group is the terminal's foreground group, the terminal given back in its
// own settings for a stop, taken back and drawn whole on the continue.

#include <csignal>

#include "console/posix/basic_terminal.hpp"

namespace qvr {

template <TerminalCalls Calls> bool BasicTerminal<Calls>::claim_terminal()
{
    for (;;) {
        calls_.clear_continued();
        if (calls_.in_foreground())
            return true;
        // A background job stops as the system stops one that reads the
        // terminal, until the shell continues it. A stop that never comes
        // (an orphaned process group, an ignored signal) or a signal that
        // ends the program leaves the terminal alone.
        if (hold_signals())
            return false;
        take_held(SIGCONT);
        calls_.stop_by(in_tty_ ? SIGTTIN : SIGTTOU);
        if (hold_signals() || !take_held(SIGCONT))
            return false;
    }
}

template <TerminalCalls Calls> void BasicTerminal<Calls>::take_terminal()
{
    if (!in_tty_)
        return;
    // The settings are the terminal's own the first time only: later the
    // terminal may still be raw, or hold what the shell set meanwhile.
    if (!saved_known_) {
        if (!calls_.read_own_settings())
            return;
        saved_known_ = true;
    }
    calls_.arm_crash_restore();
    if (calls_.set_raw())
        raw_ = true;
    else if (!raw_)
        calls_.disarm_crash_restore();
}

template <TerminalCalls Calls> void BasicTerminal<Calls>::give_back_terminal()
{
    if (!raw_)
        return;
    calls_.disarm_crash_restore();
    raw_ = false;
    // In the background (stopped by SIGSTOP, then continued there) the
    // terminal is the shell's, in settings of the shell's own, unless the
    // shell left it as the program had it.
    if (!calls_.in_foreground() && !calls_.still_raw())
        return;
    calls_.put_back_own_settings();
}

template <TerminalCalls Calls> void BasicTerminal<Calls>::suspend(int number)
{
    // The shell's word on the stop starts a row of its own.
    if (owns_terminal_ && out_tty_ && screen_ != nullptr) {
        display_->finish(true, *screen_, pending_out_);
        flush();
    }
    give_back_terminal();
    calls_.stop_by(number);
    hold_signals();
    take_held(SIGCONT); // the continue is acted on here
    resume();
}

template <TerminalCalls Calls> void BasicTerminal<Calls>::resume()
{
    owns_terminal_ = !(in_tty_ || out_tty_) || claim_terminal();
    if (!owns_terminal_)
        return;
    take_terminal();
    // Whatever the shell wrote meanwhile is on the screen: it is drawn whole
    // again, as after a resize.
    read_window_size();
    if (screen_ != nullptr)
        present(*screen_);
}

} // namespace qvr
