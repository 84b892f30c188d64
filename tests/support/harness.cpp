/*
 * Plays a scripted series of inputs against the program or a single screen, and gathers what was
 * shown into a Run. The script device stands in for the terminal: the console built on it asks
 * wait() for input, which advances through the steps, while present() stores a copy of the screen
 * as a frame. Once the run ends, collect() moves the frames and transcript out of the device, so
 * it has to come last.
 */
#include "support/harness.hpp"

#include <csignal>

#include "app/program.hpp"
#include "console/console.hpp"

namespace qvr::test {

namespace {

// A device that plays the script and records what the screen showed.
class ScriptDevice final : public Device {
public:
    ScriptDevice(const std::vector<Step>& script, InputTiming timing) : script_(script), timing_(timing) {}

    void present(Screen& screen) override
    {
        Frame frame;
        for (int r = 0; r < screen_rows; ++r)
            frame.rows[static_cast<std::size_t>(r)] = screen.text(r);
        // The screen counts its cursor from 0 and a Frame from 1.
        frame.col = screen.col() + 1;
        frame.row = screen.row() + 1;
        frames.push_back(std::move(frame));
    }

    WaitResult wait(std::string& bytes, int timeout_ms) override
    {
        // Each step is used up once. With idle followed by keys "a", a wait of 50 ms returns
        // timeout and leaves "a" for the next call, while a wait of -1 skips the idle and returns
        // "a" at once.
        while (next_ < script_.size()) {
            const Step& step = script_[next_++];
            switch (step.kind) {
            case Step::Kind::keys: bytes += step.bytes; return WaitResult::data;
            case Step::Kind::idle:
                if (timeout_ms >= 0)
                    return WaitResult::timeout;
                break; // a wait with no limit simply goes on
            case Step::Kind::signal: signal_ = step.signal; return WaitResult::terminate;
            case Step::Kind::interrupt: return WaitResult::interrupt;
            }
        }
        // After the last step a limited wait still times out, and only a wait without limit
        // reports the end of input.
        return timeout_ms >= 0 ? WaitResult::timeout : WaitResult::end;
    }

    int terminate_code() const override { return signal_; }
    InputTiming input_timing() const override { return timing_; }

    void on_transcript(std::string_view text) override { transcript += text; }

    std::vector<Frame> frames;
    std::string transcript;

private:
    // Held by reference, so the script must outlive the device.
    const std::vector<Step>& script_;
    InputTiming timing_;
    std::size_t next_ = 0;
    int signal_ = 0;
};

Run collect(ScriptDevice& device, const ProgramEnd& end)
{
    Run run;
    run.frames = std::move(device.frames);
    run.reason = end.reason;
    run.status = system::status_code(shared_status(end.reason));
    // The end's code counts as a signal number only when the reason is terminated.
    run.signal = end.reason == EndReason::terminated ? end.code : 0;
    run.transcript = std::move(device.transcript);
    return run;
}

} // namespace

std::string Frame::text() const
{
    std::string all;
    for (const std::string& r : rows) {
        all += r;
        all += '\n';
    }
    return all;
}

std::string screen_of(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows)
        text += row + '\n';
    // Two given rows leave r running from 2 to screen_rows - 1; surplus rows are not cut.
    for (std::size_t r = rows.size(); r < screen_rows; ++r)
        text += '\n';
    return text;
}

std::string screen_of(std::initializer_list<std::string_view> rows)
{
    return screen_of(std::vector<std::string>(rows.begin(), rows.end()));
}

Step keys(std::string bytes) { return Step{Step::Kind::keys, std::move(bytes), 0}; }
Step idle() { return Step{Step::Kind::idle, {}, 0}; }
Step signal(int number) { return Step{Step::Kind::signal, {}, number}; }
Step interrupt() { return Step{Step::Kind::interrupt, {}, SIGINT}; }

std::vector<Step> lines(std::initializer_list<std::string_view> texts)
{
    std::vector<Step> steps;
    for (std::string_view t : texts)
        steps.push_back(keys(std::string(t) + "\r"));
    return steps;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Run run_program(const std::vector<Step>& script)
{
    ScriptDevice device(script, InputTiming::typed);
    Console console(device);
    Program program(console);
    const ProgramEnd end = program.run();
    return collect(device, end);
}

Run run_screen(const std::function<void(Session&)>& screen, const std::vector<Step>& script, InputTiming timing)
{
    ScriptDevice device(script, timing);
    Console console(device);
    Session session(console);
    ProgramEnd end;
    // A screen that returns normally leaves end at its defaults; one that ends the program throws
    // it.
    try {
        screen(session);
    } catch (const ProgramEnd& e) {
        end = e;
    }
    console.finish();
    return collect(device, end);
}

} // namespace qvr::test
