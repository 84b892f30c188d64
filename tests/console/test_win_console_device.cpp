// The Windows console device over a fake console: the modes it sets and
// puts back, console or pipe on each side, key and resize records, control
// events and a lost output. The whole program runs on it, and what it
// shows is compared with the in-process harness for the same typing.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "console/console.hpp"
#include "console/win_console/console_device.hpp"
#include "console/win_console/console_modes.hpp"
#include "console/win_console/ending_codes.hpp"
#include "console/win_console/win32_values.hpp"
#include "support/harness.hpp"
#include "support/vt_model.hpp"

namespace {

using qvr::ConsoleInput;
using qvr::EndReason;
using qvr::InputWait;
using qvr::KeyEvent;
using qvr::WindowSize;
namespace win32 = qvr::win32;

constexpr std::uint32_t saved_input = win32::enable_processed_input | win32::enable_line_input |
                                      win32::enable_echo_input | win32::enable_quick_edit_mode |
                                      win32::enable_extended_flags;
constexpr std::uint32_t saved_output = win32::enable_processed_output | win32::enable_wrap_at_eol_output;
constexpr unsigned saved_code_page = 850;

// What arrives at one wait for input.
struct Arrival {
    std::vector<ConsoleInput> records; // console input
    std::string bytes;                 // piped input
    std::optional<std::uint32_t> control_event;
    std::optional<WindowSize> window; // the window's size from now on
};

// What the fake console holds; the test keeps it after the device is gone.
struct FakeState {
    std::optional<std::uint32_t> input_mode;
    std::optional<std::uint32_t> output_mode;
    unsigned code_page = saved_code_page;
    bool refuse_delayed_wrap = false;
    bool refuse_vt = false;
    WindowSize window{80, 25};
    std::deque<Arrival> arrivals; // then the input ends
    std::string written;
    int writes = 0;
    qvr::WriteResult write_result = qvr::WriteResult::written;
    std::uint32_t write_error = 0; // for a failed write
    std::optional<qvr::SavedConsole> armed;
    int input_flushes = 0;
    std::vector<std::size_t> written_at_wait; // how much was written at each wait
};

class FakeConsole final : public qvr::ConsoleApi {
public:
    explicit FakeConsole(FakeState& state) : s_(state) {}

    std::optional<std::uint32_t> input_mode() override { return s_.input_mode; }
    std::optional<std::uint32_t> output_mode() override { return s_.output_mode; }
    bool set_input_mode(std::uint32_t mode) override
    {
        s_.input_mode = mode;
        return true;
    }
    bool set_output_mode(std::uint32_t mode) override
    {
        if ((s_.refuse_vt && (mode & win32::enable_virtual_terminal_processing) != 0) ||
            (s_.refuse_delayed_wrap && (mode & win32::disable_newline_auto_return) != 0))
            return false;
        s_.output_mode = mode;
        return true;
    }
    unsigned output_code_page() override { return s_.code_page; }
    bool set_output_code_page(unsigned code_page) override
    {
        s_.code_page = code_page;
        return true;
    }
    std::optional<WindowSize> window_size() override { return s_.window; }
    void arm_restore(const qvr::SavedConsole& saved) override { s_.armed = saved; }
    void disarm_restore() override { s_.armed.reset(); }

    InputWait wait_input(int) override
    {
        s_.written_at_wait.push_back(s_.written.size());
        if (s_.arrivals.empty())
            return s_.input_mode ? InputWait::failed : InputWait::ready; // a pipe's end reads as ready
        Arrival& next = s_.arrivals.front();
        if (next.window) {
            s_.window = *next.window;
            next.window.reset();
        }
        if (next.control_event)
            return InputWait::woken;
        return InputWait::ready;
    }
    bool read_console(std::vector<ConsoleInput>& records) override
    {
        records.insert(records.end(), s_.arrivals.front().records.begin(), s_.arrivals.front().records.end());
        s_.arrivals.pop_front();
        return true;
    }
    bool read_bytes(std::string& bytes) override
    {
        if (s_.arrivals.empty())
            return false;
        bytes += s_.arrivals.front().bytes;
        s_.arrivals.pop_front();
        return true;
    }
    void flush_console_input() override { ++s_.input_flushes; }
    std::optional<std::uint32_t> take_control_event() override
    {
        const std::optional<std::uint32_t> event = s_.arrivals.front().control_event;
        s_.arrivals.pop_front();
        return event;
    }
    qvr::WriteResult write(std::string_view bytes) override
    {
        ++s_.writes;
        if (s_.write_result == qvr::WriteResult::written)
            s_.written += bytes;
        return s_.write_result;
    }
    std::uint32_t write_error() const override { return s_.write_error; }

private:
    FakeState& s_;
};

FakeState console_state()
{
    FakeState state;
    state.input_mode = saved_input;
    state.output_mode = saved_output;
    return state;
}

KeyEvent key_of(char ch)
{
    KeyEvent key;
    key.unit = static_cast<char16_t>(static_cast<unsigned char>(ch));
    if (ch == '\r')
        key.virtual_key = win32::vk_return;
    else if (ch == '\x1b')
        key.virtual_key = win32::vk_escape;
    else if (ch == '\x03')
        key = KeyEvent{true, 1, 'C', 0, u'\x03', win32::left_ctrl_pressed};
    else
        key.virtual_key = static_cast<std::uint16_t>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    return key;
}

// The key-down and key-up records of typing text at one go.
Arrival typed(std::string_view text)
{
    Arrival arrival;
    for (const char ch : text) {
        KeyEvent key = key_of(ch);
        arrival.records.push_back({ConsoleInput::Kind::key, key});
        key.key_down = false;
        arrival.records.push_back({ConsoleInput::Kind::key, key});
    }
    return arrival;
}

Arrival piped(std::string bytes) { return Arrival{{}, std::move(bytes), {}, {}}; }
Arrival control_event(std::uint32_t event) { return Arrival{{}, {}, event, {}}; }
Arrival resized(WindowSize window) { return Arrival{{ConsoleInput{ConsoleInput::Kind::resize, {}}}, {}, {}, window}; }

struct Session {
    qvr::ProgramEnd end;   // as the program ended
    qvr::ProgramEnd final; // as the device reports it once closed
    std::uint32_t status = 0;
};

// The whole program on a device over the fake console.
Session run_on(FakeState& state)
{
    qvr::ConsoleDevice device(std::make_unique<FakeConsole>(state));
    qvr::Console console(device);
    qvr::Program program(console);
    const qvr::ProgramEnd end = program.run();
    device.close(end, console.screen());
    const qvr::ProgramEnd final = device.final_end(end);
    return Session{end, final, qvr::windows_exit_status(final)};
}

// The rows a terminal of the given size shows after bytes.
std::vector<std::string> shown(const std::string& bytes, int cols = 80, int rows = 25)
{
    qvr::test::VtModel term(cols, rows);
    EXPECT_TRUE(term.feed(bytes)) << term.error();
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        out.push_back(term.row(r));
    return out;
}

std::vector<std::string> rows_of(const qvr::test::Frame& frame)
{
    return std::vector<std::string>(frame.rows.begin(), frame.rows.end());
}

struct DeviceModeCase {
    const char* what;
    bool console_in;
    bool console_out;
    bool refuse_delayed_wrap;
    bool refuse_vt;
    bool keys;    // the device gives key events
    bool painted; // the screen is drawn with terminal sequences
};

class DeviceModeCases : public ::testing::TestWithParam<DeviceModeCase> {};

TEST_P(DeviceModeCases, SetsTheModesAndPutsBackWhatItFound)
{
    const DeviceModeCase& c = GetParam();
    FakeState state;
    if (c.console_in)
        state.input_mode = saved_input;
    if (c.console_out)
        state.output_mode = saved_output;
    state.refuse_delayed_wrap = c.refuse_delayed_wrap;
    state.refuse_vt = c.refuse_vt;
    const FakeState found = state;
    {
        qvr::ConsoleDevice device(std::make_unique<FakeConsole>(state));
        EXPECT_EQ(device.gives_keys(), c.keys) << c.what;
        EXPECT_EQ(device.input_timing(), c.keys ? qvr::InputTiming::typed : qvr::InputTiming::none) << c.what;
        ASSERT_TRUE(state.armed.has_value()) << c.what;
        EXPECT_EQ(state.armed->input_mode, found.input_mode) << c.what;
        EXPECT_EQ(state.armed->output_mode, found.output_mode) << c.what;
        if (c.console_in) {
            EXPECT_EQ(state.input_mode, qvr::raw_input_mode(saved_input)) << c.what;
        }
        if (c.console_out) {
            EXPECT_EQ(state.code_page, win32::cp_utf8) << c.what;
            EXPECT_EQ(state.armed->output_code_page, saved_code_page) << c.what;
        }
        if (c.painted) {
            EXPECT_EQ(state.output_mode, c.refuse_delayed_wrap ? qvr::vt_output_mode_without_delayed_wrap(saved_output)
                                                               : qvr::vt_output_mode(saved_output))
                << c.what;
        }
        qvr::Screen screen;
        screen.write("x");
        device.on_transcript("\fx");
        device.present(screen);
        // A transcript starts with the form feed of the clear; a painted
        // screen with a sequence.
        ASSERT_FALSE(state.written.empty()) << c.what;
        EXPECT_EQ(state.written[0] == '\f', !c.painted) << c.what;
        // Left without close, as when the program is ended by an exception.
    }
    EXPECT_EQ(state.input_mode, found.input_mode) << c.what;
    EXPECT_EQ(state.output_mode, found.output_mode) << c.what;
    EXPECT_EQ(state.code_page, saved_code_page) << c.what;
    EXPECT_FALSE(state.armed.has_value()) << c.what;
}

const DeviceModeCase device_mode_cases[] = {
    {"console on both sides", true, true, false, false, true, true},
    {"a console host before delayed wrap", true, true, true, false, true, true},
    {"a console host with no terminal sequences", true, true, false, true, true, false},
    {"input piped", false, true, false, false, false, true},
    {"output piped", true, false, false, false, true, false},
    {"both piped", false, false, false, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(WindowsConsoleDevice, DeviceModeCases, ::testing::ValuesIn(device_mode_cases));

TEST(WindowsConsoleDevice, PipesGiveTheSameTranscriptAsEveryPlatform)
{
    // Sent in pieces that split a line end, with an Esc and a Ctrl-Z on the way.
    const std::string input =
        "9\r\n\x1b"
        "1\r\nzel\x1a"
        "da\r\n\r\n6\r\n";
    FakeState state;
    state.arrivals = {piped(input.substr(0, 2)), piped(input.substr(2, 9)), piped(input.substr(11))};
    const Session session = run_on(state);
    // The harness's program, reading the same bytes with no timing.
    const qvr::test::Run expected = qvr::test::run_screen(
        [](qvr::Session& s) {
            qvr::Program program(s.console);
            throw program.run();
        },
        {qvr::test::keys(input)}, qvr::InputTiming::none);
    EXPECT_EQ(state.written, expected.transcript);
    EXPECT_EQ(session.end.reason, expected.reason);
    EXPECT_EQ(session.status, static_cast<std::uint32_t>(expected.status));
    EXPECT_EQ(state.written.find('\r'), std::string::npos) << "a line end gained a CR";
}

TEST(WindowsConsoleDevice, KeyEventsDrawWhatTheTerminalShows)
{
    const std::vector<std::string> typing = {"2\r", "mario\x1b", "zelda\r", "\r"};
    FakeState state = console_state();
    for (const std::string& text : typing)
        state.arrivals.push_back(typed(text));
    const Session session = run_on(state);
    std::vector<qvr::test::Step> script;
    script.reserve(typing.size());
    for (const std::string& text : typing)
        script.push_back(qvr::test::keys(text));
    const qvr::test::Run expected = qvr::test::run_program(script);
    EXPECT_EQ(shown(state.written), rows_of(expected.last()));
    EXPECT_EQ(session.end.reason, EndReason::input_ended);
    // At most one write for each frame: each wait and the end.
    EXPECT_LE(state.writes, static_cast<int>(expected.frames.size()));
}

TEST(WindowsConsoleDevice, ResizeRedrawsTheWholeScreenInTheNewWindowAtOnce)
{
    FakeState state = console_state();
    state.arrivals = {typed("2\r"), resized({60, 20}), typed("ma")};
    run_on(state);
    // The waits: for "2", for the resize, for "ma", for the end.
    ASSERT_GE(state.written_at_wait.size(), 3U);
    const std::string redrawn =
        state.written.substr(state.written_at_wait[1], state.written_at_wait[2] - state.written_at_wait[1]);
    ASSERT_NE(redrawn.find("\x1b[2J"), std::string::npos) << "no full redraw before the next key";
    // As much of the screen as the smaller window holds, as if it had
    // been that size from the start.
    FakeState fresh = console_state();
    fresh.window = {60, 20};
    fresh.arrivals = {typed("2\r")};
    run_on(fresh);
    const std::string first_frame = fresh.written.substr(0, fresh.written_at_wait[1]);
    EXPECT_EQ(shown(redrawn.substr(redrawn.find("\x1b[H\x1b[2J")), 60, 20),
              shown(first_frame.substr(first_frame.rfind("\x1b[H\x1b[2J")), 60, 20));
}

struct ControlEventCase {
    std::uint32_t event;
    EndReason reason;
    std::uint32_t status;
    bool ctrl_c_shown;
};

class ControlEventCases : public ::testing::TestWithParam<ControlEventCase> {};

TEST_P(ControlEventCases, ControlEventsEndTheProgram)
{
    const ControlEventCase& c = GetParam();
    for (const bool console_in : {true, false}) {
        FakeState state = console_state();
        if (!console_in)
            state.input_mode.reset();
        state.arrivals = {control_event(c.event)};
        const Session session = run_on(state);
        EXPECT_EQ(session.end.reason, c.reason) << c.event;
        EXPECT_EQ(session.status, c.status) << c.event;
        EXPECT_EQ(shown(state.written)[15], c.ctrl_c_shown ? "Option: ^C" : "Option:") << c.event;
        EXPECT_EQ(state.code_page, saved_code_page) << c.event;
    }
}

const ControlEventCase control_event_cases[] = {
    {win32::ctrl_c_event, EndReason::ctrl_break_signal, 255, true},
    {win32::ctrl_break_event, EndReason::ctrl_break_signal, 255, true},
    {win32::ctrl_close_event, EndReason::terminated, win32::status_control_c_exit, false},
    {win32::ctrl_logoff_event, EndReason::terminated, win32::status_control_c_exit, false},
    {win32::ctrl_shutdown_event, EndReason::terminated, win32::status_control_c_exit, false},
};

INSTANTIATE_TEST_SUITE_P(WindowsConsoleDevice, ControlEventCases, ::testing::ValuesIn(control_event_cases));

TEST(WindowsConsoleDevice, CtrlCTypedIsAKeyThatDropsTheTypeAhead)
{
    FakeState state = console_state();
    state.arrivals = {typed("1\x03"), typed("6\r")};
    const Session session = run_on(state);
    EXPECT_EQ(session.end.reason, EndReason::ctrl_break_key);
    EXPECT_EQ(session.status, 255U);
    EXPECT_EQ(state.input_flushes, 1);
}

class LostOutputCases : public ::testing::TestWithParam<bool> {};

TEST_P(LostOutputCases, LostOutputEndsAtTheNextWaitAndIsNeverWrittenAgain)
{
    // On a console the end still has bytes to send: the line end that
    // keeps the shell's prompt off the last line.
    const bool console_out = GetParam();
    FakeState state;
    if (console_out)
        state.output_mode = saved_output;
    state.write_result = qvr::WriteResult::lost;
    state.arrivals = {piped("2\r\n"), piped("n\r\n"), piped("6\r\n")};
    const Session session = run_on(state);
    EXPECT_EQ(session.end.reason, EndReason::input_ended);
    EXPECT_EQ(state.writes, 1) << "written again after the output was gone";
    EXPECT_EQ(state.arrivals.size(), 3U) << "input read after the output was gone";
    // A reader that went away is no failure: the ending stays as it was.
    EXPECT_EQ(session.final.reason, EndReason::input_ended);
    EXPECT_EQ(session.status, 1U);
}

INSTANTIATE_TEST_SUITE_P(WindowsConsoleDevice, LostOutputCases, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ConsoleOutput" : "PipedOutput";
                         });

struct LastLineCase {
    const char* what;
    std::vector<Arrival> arrivals;
    int cursor_row; // where the shell's prompt starts, once the device is closed
    int cursor_col;
};

void PrintTo(const LastLineCase& c, std::ostream* out) { *out << c.what; }

class LastLineCases : public ::testing::TestWithParam<LastLineCase> {};

TEST_P(LastLineCases, TheShellPromptStartsOnALineOfItsOwn)
{
    const LastLineCase& c = GetParam();
    FakeState state = console_state();
    state.arrivals.assign(c.arrivals.begin(), c.arrivals.end());
    run_on(state);
    qvr::test::VtModel term(80, 25);
    ASSERT_TRUE(term.feed(state.written)) << term.error();
    EXPECT_EQ(term.row_index(), c.cursor_row) << c.what;
    EXPECT_EQ(term.col(), c.cursor_col) << c.what;
}

const LastLineCase last_line_cases[] = {
    // The see-list prompt is on row 5, the cursor after it.
    {"the input ends mid-line", {typed("2\r")}, 5, 0},
    {"Ctrl-C mid-line", {typed("2\r"), control_event(win32::ctrl_c_event)}, 5, 0},
    // The Exit option has ended its line already.
    {"the Exit option", {typed("6\r")}, 16, 0},
};

INSTANTIATE_TEST_SUITE_P(WindowsConsoleDevice, LastLineCases, ::testing::ValuesIn(last_line_cases));

TEST(WindowsConsoleDevice, ALongTranscriptGoesOutBeforeTheNextWait)
{
    // Far more than the program ever writes between two waits.
    const std::string piece(40 * 1024, 'x');
    FakeState state;
    qvr::ConsoleDevice device(std::make_unique<FakeConsole>(state));
    device.on_transcript(piece);
    device.on_transcript(piece);
    EXPECT_EQ(state.written, piece + piece) << "held back until the next wait";
}

TEST(WindowsConsoleDevice, FailedWriteEndsWithItsErrorAndStatus)
{
    FakeState state;
    state.write_result = qvr::WriteResult::failed;
    state.write_error = 112; // ERROR_DISK_FULL
    state.arrivals = {piped("9\r\n"), piped("6\r\n")};
    const Session session = run_on(state);
    EXPECT_EQ(state.writes, 1) << "written again after a write failed";
    EXPECT_EQ(session.final.reason, EndReason::output_failed);
    EXPECT_EQ(session.final.code, 112);
    EXPECT_EQ(session.status, 3U);
}

} // namespace
