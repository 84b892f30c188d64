// How the program ends on Windows: control events and exit statuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "console/windows/endings.hpp"
#include "console/windows/win32_values.hpp"

using qvr::WindowsEnding;
namespace win32 = qvr::win32;

namespace {

struct StatusCase {
    // Passed to exit_status, whose result must equal the status below.
    WindowsEnding ending;
    std::uint32_t status;
};

class StatusCases : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusCases, EachEndingHasItsStatus)
{
    // The ending is cast because a scoped enum has no stream output of its own; a failure shows
    // its number.
    EXPECT_EQ(qvr::exit_status(GetParam().ending), GetParam().status) << static_cast<int>(GetParam().ending);
}

// Statuses are unsigned 32-bit because 0xC000013A doesn't fit in a signed 32-bit integer. The
// three endings that share it stay separate rows, so each mapping is checked.
const StatusCase status_cases[] = {
    {WindowsEnding::exit, 0},
    {WindowsEnding::end_of_input, 1},
    {WindowsEnding::output_lost, 1},
    {WindowsEnding::ctrl_break, 255},
    {WindowsEnding::window_closed, 0xC000013A},
    {WindowsEnding::logoff, 0xC000013A},
    {WindowsEnding::shutdown, 0xC000013A},
};

INSTANTIATE_TEST_SUITE_P(WindowsEndings, StatusCases, ::testing::ValuesIn(status_cases));

struct EventCase {
    std::uint32_t event;
    // Empty when the event must not end the program.
    std::optional<WindowsEnding> ending;
};

class EventCases : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventCases, EachControlEventEndsAsItShould)
{
    EXPECT_EQ(qvr::ending_for_control_event(GetParam().event), GetParam().ending) << GetParam().event;
}

// Ctrl+C and Ctrl+Break share one ending, so by the table above either gives status 255.
const EventCase event_cases[] = {
    {win32::ctrl_c_event, WindowsEnding::ctrl_break},
    {win32::ctrl_break_event, WindowsEnding::ctrl_break},
    {win32::ctrl_close_event, WindowsEnding::window_closed},
    {win32::ctrl_logoff_event, WindowsEnding::logoff},
    {win32::ctrl_shutdown_event, WindowsEnding::shutdown},
    // Numbers Windows does not use are left to the next handler.
    {3, std::nullopt},
    {4, std::nullopt},
    {7, std::nullopt},
};

// The same prefix can be used twice because the fixture name is also part of the full test name.
INSTANTIATE_TEST_SUITE_P(WindowsEndings, EventCases, ::testing::ValuesIn(event_cases));

} // namespace
