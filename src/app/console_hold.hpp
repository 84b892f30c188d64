#pragma once
// A console window made for one run alone closes the moment the program
// ends: Explorer starts the program so when files are dropped on it. Such a
// window is held until the user has read it. A shell's console, or output
// sent to a file or pipe, is never held.

#include <string_view>

namespace qvr {

// What the program sees of its console when a command-line run ends.
struct ConsoleState {
    unsigned long attached_processes = 0; // processes sharing it; 0 without one
    bool output_is_console = false;       // standard output shows there
    bool input_is_console = false;        // standard input reads its keys
};

// Whether to wait for Enter before ending: only in a console of this
// process's own, where the report shows and Enter can be read.
bool holds_console(const ConsoleState& state);

// Shown, on the console, while it waits.
inline constexpr std::string_view hold_prompt = "Press Enter to close this window.";

// Waits for Enter where the platform gave this run a console of its own;
// returns at once elsewhere. One implementation per platform.
void hold_console_for_reading();

} // namespace qvr
