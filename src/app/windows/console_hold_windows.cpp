#include <array>
#include <string>

#include <windows.h>

#include "app/console_hold.hpp"

namespace qvr {

namespace {

ConsoleState console_state(HANDLE output, HANDLE input)
{
    // Two slots tell one process from several: the call gives the count
    // even when the list does not fit.
    std::array<DWORD, 2> processes{};
    DWORD mode = 0;
    ConsoleState state;
    state.attached_processes = GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size()));
    state.output_is_console = GetConsoleMode(output, &mode) != 0;
    state.input_is_console = GetConsoleMode(input, &mode) != 0;
    return state;
}

// Reads the console's line input until Enter, or until a read fails (the
// window closing, say).
void read_until_enter(HANDLE input)
{
    std::array<wchar_t, 64> typed{};
    for (;;) {
        DWORD got = 0;
        if (!ReadConsoleW(input, typed.data(), static_cast<DWORD>(typed.size()), &got, nullptr) || got == 0)
            return;
        for (DWORD i = 0; i < got; ++i)
            if (typed[i] == L'\r' || typed[i] == L'\n')
                return;
    }
}

} // namespace

void hold_console_for_reading()
{
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (!holds_console(console_state(output, input)))
        return;
    const std::wstring prompt(hold_prompt.begin(), hold_prompt.end());
    DWORD written = 0;
    WriteConsoleW(output, prompt.c_str(), static_cast<DWORD>(prompt.size()), &written, nullptr);
    // Whole lines, echoed, and Ctrl-C as the system's: whatever mode the
    // console was left in, Enter ends the wait.
    DWORD saved = 0;
    GetConsoleMode(input, &saved);
    SetConsoleMode(input, ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
    read_until_enter(input);
    SetConsoleMode(input, saved);
}

} // namespace qvr
