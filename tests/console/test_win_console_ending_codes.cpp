// How the program ends on Windows: control events and exit statuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "console/win_console/ending_codes.hpp"
#include "console/win_console/win32_values.hpp"

using qvr::EndReason;
using qvr::ProgramEnd;
namespace win32 = qvr::win32;

namespace {

// Checks two mappings with tables of cases, without a console or device: from a program's ending
// to its Windows exit status, and from a control event to an ending, if it has one. Each table row
// runs as a test of its own, and the value printed on failure tells which row it was.
struct StatusCase {
    ProgramEnd end;
    std::uint32_t status;
};

class StatusCases : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusCases, EachEndingHasItsStatus)
{
    const StatusCase& c = GetParam();
    EXPECT_EQ(qvr::windows_exit_status(c.end), c.status) << static_cast<int>(c.end.reason);
}

// The second number in each ending is its code. It does not pass through to the status: a failed
// output with code 5 still gives 3, and all three terminating events give the same value.
const StatusCase status_cases[] = {
    {{EndReason::exit_option, 0}, 0},
    {{EndReason::input_ended, 0}, 1},
    {{EndReason::output_lost, 0}, 1},
    {{EndReason::output_failed, 5}, 3},
    {{EndReason::ctrl_break_key, 0}, 255},
    {{EndReason::ctrl_break_signal, 0}, 255},
    {{EndReason::terminated, static_cast<int>(win32::ctrl_close_event)}, 0xC000013A},
    {{EndReason::terminated, static_cast<int>(win32::ctrl_logoff_event)}, 0xC000013A},
    {{EndReason::terminated, static_cast<int>(win32::ctrl_shutdown_event)}, 0xC000013A},
};

INSTANTIATE_TEST_SUITE_P(WindowsEndings, StatusCases, ::testing::ValuesIn(status_cases));

struct EventCase {
    std::uint32_t event;
    // Empty when the event must yield no ending.
    std::optional<EndReason> reason;
};

class EventCases : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventCases, EachControlEventEndsAsItShould)
{
    const EventCase& c = GetParam();
    const std::optional<ProgramEnd> end = qvr::ending_for_control_event(c.event);
    // Must stop the test on a mismatch: past the return below, both optionals are dereferenced.
    ASSERT_EQ(end.has_value(), c.reason.has_value()) << c.event;
    if (!end)
        return;
    EXPECT_EQ(end->reason, *c.reason) << c.event;
    // The event that terminated the program is kept as its code.
    EXPECT_EQ(end->code, *c.reason == EndReason::terminated ? static_cast<int>(c.event) : 0) << c.event;
}

const EventCase event_cases[] = {
    {win32::ctrl_c_event, EndReason::ctrl_break_signal},
    {win32::ctrl_break_event, EndReason::ctrl_break_signal},
    {win32::ctrl_close_event, EndReason::terminated},
    {win32::ctrl_logoff_event, EndReason::terminated},
    {win32::ctrl_shutdown_event, EndReason::terminated},
    // Numbers Windows does not use are left to the next handler.
    {3, std::nullopt},
    {4, std::nullopt},
    {7, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(WindowsEndings, EventCases, ::testing::ValuesIn(event_cases));

} // namespace
