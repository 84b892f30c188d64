#pragma once
// Standard error's terminal while a scan's progress line may be on it. A
// line left behind by a program that ended would sit under the shell's
// prompt, so while one of these lives, a signal that ends the program
// (Ctrl-C among them) clears a drawn line first and then ends the program
// as it would have; a stop (Ctrl-Z) clears it too, and the line's next
// update after `fg` draws it again. One at a time in a program: the
// signal handlers share what they know with it. One implementation per
// platform (posix/progress_terminal_posix.cpp).

#include <memory>
#include <string_view>

namespace qvr {

class ProgressTerminal {
public:
    ProgressTerminal();
    // Puts back what the program did on each signal before.
    ~ProgressTerminal();
    ProgressTerminal(const ProgressTerminal&) = delete;
    ProgressTerminal& operator=(const ProgressTerminal&) = delete;

    // The progress line's bytes, a drawn line or its clear, on standard
    // error; a failed write is no reason to stop a scan.
    void write(std::string_view bytes);

private:
    struct Saved; // the actions replaced
    std::unique_ptr<Saved> saved_;
};

} // namespace qvr
