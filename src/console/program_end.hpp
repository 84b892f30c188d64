#pragma once
// Why the program ended. The screens leave through one path (a ProgramEnd
// thrown to the program's entry); each platform then turns the reason into
// its own exit status or signal.

#include <cstdint>

#include "system/exit_status.hpp"

namespace qvr {

enum class EndReason : std::uint8_t {
    exit_option,       // the menu's Exit
    input_ended,       // the keyboard's input ended (closed pipe, hung-up terminal)
    ctrl_break_key,    // Ctrl-C typed
    ctrl_break_signal, // Ctrl-Break delivered by the system
    terminated,        // the system asked the program to end; code says how
    output_lost,       // nobody reads the output any more
    output_failed,     // writing the output failed; code is the error number
};

struct ProgramEnd {
    EndReason reason = EndReason::exit_option;
    int code = 0; // the platform's detail: a signal number, a console event, an error number
};

// The exit status of the reasons every platform shares: Exit, the end of
// input, Ctrl-Break. The others are the platform's to map; they count as an
// early end here.
constexpr system::ExitStatus shared_status(EndReason reason)
{
    using system::ExitStatus;
    switch (reason) {
    case EndReason::exit_option: return ExitStatus::ok;
    case EndReason::ctrl_break_key:
    case EndReason::ctrl_break_signal: return ExitStatus::broken_off;
    case EndReason::input_ended:
    case EndReason::terminated:
    case EndReason::output_lost:
    case EndReason::output_failed: return ExitStatus::ended_early;
    }
    return ExitStatus::ended_early;
}

} // namespace qvr
