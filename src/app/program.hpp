#pragma once
// The program loop: the main screen, its option prompt and the screen each
// option calls, until Exit, Ctrl-Break or the end of input.

#include "console/console.hpp"
#include "ui/session.hpp"

namespace qvr {

class Program {
public:
    explicit Program(Console& console) : session_(console) {}

    // Runs until the program must end and says how.
    ProgramEnd run();

    // The main screen: draws the menu and reads the option into first.
    void main();

private:
    Session session_;
};

} // namespace qvr
