// When a command-line run holds its console for the user to read: only in a
// console made for it alone, showing the report and reading the keys.
#include <gtest/gtest.h>

#include <vector>

#include "app/console_hold.hpp"

namespace qvr {
namespace {

struct Case {
    const char* how_started;
    ConsoleState state;
    bool holds;
};

TEST(ConsoleHold, OnlyAConsoleOfItsOwnShowingTheReportIsHeld)
{
    const std::vector<Case> cases{
        {"files dropped in Explorer: a console of its own", {1, true, true}, true},
        {"from cmd or PowerShell, which share the console", {2, true, true}, false},
        {"from a shell in a shell", {3, true, true}, false},
        {"its own console, the output sent to a file", {1, false, true}, false},
        {"its own console, the input from a file", {1, true, false}, false},
        {"its own console, both redirected", {1, false, false}, false},
        {"no console at all: a pipe, a service, Wine headless", {0, false, false}, false},
        {"no console, yet handles that claim one", {0, true, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how_started);
        EXPECT_EQ(holds_console(c.state), c.holds);
    }
}

} // namespace
} // namespace qvr
