// The terminal's logic over fake system calls: what a stop, a continue, a
// resize, a signal and a failing write make it do, without a pseudo-terminal.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/posix/basic_terminal.hpp"
#include "console/screen.hpp"
#include "support/vt_model.hpp"

namespace {

using qvr::TerminalSize;
using qvr::TransferResult;
using qvr::WaitResult;

std::string signal_byte(int number) { return std::string(1, static_cast<char>(number)); }

// What the fake system holds; the test keeps it after the terminal is gone.
struct FakeSystem {
    bool input_tty = true;
    bool output_tty = true;
    bool foreground = true;
    bool continued = false;
    bool raw = false;
    bool crash_restore_armed = false;
    TerminalSize window{80, 25};
    std::string calls;             // the job-control calls, in order
    std::string signals;           // recorded, not yet read
    std::deque<std::string> input; // the bytes of each read; then the input ends
    std::function<void()> on_stop; // what happens while the process is stopped
    std::string written;
    std::size_t writable = std::string::npos; // bytes the output takes before its writes fail
    int write_error = 0;
};

class FakeCalls {
public:
    explicit FakeCalls(FakeSystem& system) : system_(system) {}

    bool input_is_terminal() const { return system_.input_tty; }
    bool output_is_terminal() const { return system_.output_tty; }
    bool output_is_pipe() const { return false; }

    bool in_foreground() const { return system_.foreground; }
    bool continued_since_asked() const { return system_.continued; }
    void clear_continued() { system_.continued = false; }
    void stop_by(int number)
    {
        system_.calls += "stop " + std::to_string(number) + "; ";
        if (system_.on_stop)
            system_.on_stop();
    }

    bool read_own_settings()
    {
        system_.calls += "read own; ";
        return true;
    }
    bool set_raw()
    {
        system_.calls += "raw; ";
        system_.raw = true;
        return true;
    }
    bool still_raw() const { return system_.raw; }
    void put_back_own_settings()
    {
        system_.calls += "own back; ";
        system_.raw = false;
    }
    void arm_crash_restore() { system_.crash_restore_armed = true; }
    void disarm_crash_restore() { system_.crash_restore_armed = false; }
    TerminalSize window_size() const { return system_.window; }

    int wait_ready(int /*timeout_ms*/, bool /*watch_output*/)
    {
        signal_ready_ = !system_.signals.empty();
        input_ready_ = !signal_ready_; // bytes, or the input's end
        return 1;
    }
    int wait_error() const { return 0; }
    bool input_ready() const { return input_ready_; }
    bool signal_ready() const { return signal_ready_; }
    bool output_gone() const { return false; }
    TransferResult read_input(char* buffer, std::size_t size)
    {
        if (system_.input.empty())
            return TransferResult{0, 0};
        const std::string bytes = system_.input.front().substr(0, size);
        system_.input.pop_front();
        bytes.copy(buffer, bytes.size());
        return TransferResult{static_cast<long>(bytes.size()), 0};
    }
    void read_signals(std::string& numbers)
    {
        numbers += system_.signals;
        system_.signals.clear();
    }
    TransferResult write(std::string_view bytes)
    {
        if (system_.writable == 0)
            return TransferResult{-1, system_.write_error};
        const std::size_t n = std::min(bytes.size(), system_.writable);
        system_.written.append(bytes.substr(0, n));
        if (system_.writable != std::string::npos)
            system_.writable -= n;
        return TransferResult{static_cast<long>(n), 0};
    }
    void wait_writable() {}
    void drop_typeahead() {}
    long long now_ms() const { return 0; }

private:
    FakeSystem& system_;
    bool input_ready_ = false;
    bool signal_ready_ = false;
};

static_assert(qvr::TerminalCalls<FakeCalls>);
using FakeTerminal = qvr::BasicTerminal<FakeCalls>;

constexpr std::string_view clear_screen = "\x1b[H\x1b[2J";

TEST(TerminalLogic, ResizeDuringAStopRedrawsTheScreenWholeAtTheNewSize)
{
    FakeSystem system;
    FakeTerminal terminal(system);
    qvr::Screen screen;
    screen.write("Option: ");
    terminal.present(screen);
    std::size_t stopped_at = 0;
    system.on_stop = [&system, &stopped_at] {
        EXPECT_FALSE(system.raw) << "the terminal is the shell's while stopped";
        stopped_at = system.written.size();
        system.window = TerminalSize{60, 20};
        system.signals += signal_byte(SIGWINCH) + signal_byte(SIGCONT);
    };
    system.signals = signal_byte(SIGTSTP);
    system.input = {"6"};
    std::string bytes;
    EXPECT_EQ(terminal.wait(bytes, -1), WaitResult::data);
    EXPECT_EQ(bytes, "6");
    EXPECT_EQ(system.calls, "read own; raw; own back; stop " + std::to_string(SIGTSTP) + "; raw; ");
    EXPECT_TRUE(system.crash_restore_armed);
    // Before the stop the shell's word is kept off the program's line.
    EXPECT_EQ(system.written.substr(0, stopped_at).substr(stopped_at - 2), "\r\n");
    // After it, the screen drawn afresh, and a terminal of the new size shows it.
    const std::string after = system.written.substr(stopped_at);
    ASSERT_EQ(after.substr(0, clear_screen.size()), clear_screen);
    qvr::test::VtModel shown(60, 20);
    ASSERT_TRUE(shown.feed(after)) << shown.error();
    EXPECT_EQ(shown.row(0), "Option:");
    EXPECT_EQ(shown.row_index(), 0);
    EXPECT_EQ(shown.col(), 8);
}

// Started in the background, the program stops until it is continued; an
// ending signal that comes with the continue ends it without its ever
// taking the terminal, in the foreground or not.
class EndingSignalWithTheContinue : public ::testing::TestWithParam<bool> {};

TEST_P(EndingSignalWithTheContinue, LeavesTheTerminalAlone)
{
    FakeSystem system;
    system.foreground = false;
    system.on_stop = [&system] {
        system.signals += signal_byte(SIGCONT) + signal_byte(SIGTERM);
        system.foreground = GetParam();
    };
    FakeTerminal terminal(system);
    qvr::Screen screen;
    screen.write("Option: ");
    terminal.present(screen);
    std::string bytes;
    EXPECT_EQ(terminal.wait(bytes, -1), WaitResult::terminate);
    EXPECT_EQ(terminal.terminate_code(), SIGTERM);
    EXPECT_EQ(system.calls, "stop " + std::to_string(SIGTTIN) + "; ");
    EXPECT_FALSE(system.raw);
    EXPECT_EQ(system.written, "");
}

INSTANTIATE_TEST_SUITE_P(TerminalLogic, EndingSignalWithTheContinue, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("InTheForeground") : std::string("InTheBackground");
                         });

struct FailedWriteCase {
    const char* name;
    int error;
    WaitResult result;  // of the next wait, where it does not throw
    bool reported;      // the error is reported as the end
    int terminate_code; // for WaitResult::terminate
};

class WriteFailingHalfWay : public ::testing::TestWithParam<FailedWriteCase> {};

// The first frame's write stops after ten bytes and the next fails: the
// output is given up at once, and the next wait ends the program as the
// failure says.
TEST_P(WriteFailingHalfWay, EndsTheProgramAsTheErrorSays)
{
    const FailedWriteCase& c = GetParam();
    FakeSystem system;
    system.writable = 10;
    system.write_error = c.error;
    system.input = {"6"};
    FakeTerminal terminal(system);
    qvr::Screen screen;
    screen.write("Option: ");
    terminal.present(screen);
    screen.write("6");
    terminal.present(screen);
    EXPECT_EQ(system.written.size(), 10U) << "nothing more is written once a write failed";
    std::string bytes;
    if (c.reported) {
        try {
            (void)terminal.wait(bytes, -1);
            ADD_FAILURE() << "the wait returned";
        } catch (const qvr::ProgramEnd& end) {
            EXPECT_EQ(end.reason, qvr::EndReason::output_failed);
            EXPECT_EQ(end.code, c.error);
        }
        const qvr::ProgramEnd reported = terminal.final_end(qvr::ProgramEnd{qvr::EndReason::exit_option, 0});
        EXPECT_EQ(reported.reason, qvr::EndReason::output_failed);
        EXPECT_EQ(reported.code, c.error);
    } else {
        EXPECT_EQ(terminal.wait(bytes, -1), c.result);
        if (c.result == WaitResult::terminate) {
            EXPECT_EQ(terminal.terminate_code(), c.terminate_code);
        }
        const qvr::ProgramEnd reported = terminal.final_end(qvr::ProgramEnd{qvr::EndReason::input_ended, 0});
        EXPECT_EQ(reported.reason, qvr::EndReason::input_ended);
    }
    EXPECT_EQ(bytes, "") << "no key is read after the output failed";
}

INSTANTIATE_TEST_SUITE_P(TerminalLogic, WriteFailingHalfWay,
                         ::testing::Values(FailedWriteCase{"full_disk", ENOSPC, WaitResult::end, true, 0},
                                           FailedWriteCase{"closed_pipe", EPIPE, WaitResult::terminate, false, SIGPIPE},
                                           FailedWriteCase{"hung_up_terminal", EIO, WaitResult::end, false, 0}),
                         [](const ::testing::TestParamInfo<FailedWriteCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
