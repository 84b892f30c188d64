// Faults once found and mended, each kept from coming back: every fuzz seed
// and every input a fuzzer once failed on, replayed with the fuzzers' own
// checks, and the faults that the end-to-end fault runs found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "console/posix/terminal.hpp"
#include "support/checked_run.hpp"
#include "support/key_rules.hpp"
#include "support/saved_signals.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path fuzz_dir = QVR_FUZZ_DIR;

struct Input {
    std::string target; // program or keys
    fs::path path;
};

std::vector<Input> inputs()
{
    std::vector<Input> found;
    for (const char* target : {"program", "keys"}) {
        for (const char* kind : {"corpus", "regressions"}) {
            const fs::path dir = fuzz_dir / kind / target;
            if (!fs::is_directory(dir))
                continue;
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.is_regular_file())
                    found.push_back(Input{target, entry.path()});
        }
    }
    std::sort(found.begin(), found.end(), [](const Input& a, const Input& b) { return a.path < b.path; });
    return found;
}

std::vector<std::uint8_t> contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PrintTo(const Input& input, std::ostream* os) { *os << input.path; }

class FuzzInput : public ::testing::TestWithParam<Input> {};

TEST(FuzzInputs, AreThere)
{
    // Without them the replay below would pass on nothing.
    const auto all = inputs();
    EXPECT_GE(std::count_if(all.begin(), all.end(), [](const Input& i) { return i.target == "program"; }), 20);
    EXPECT_GE(std::count_if(all.begin(), all.end(), [](const Input& i) { return i.target == "keys"; }), 5);
}

TEST_P(FuzzInput, PassesTheFuzzChecks)
{
    const std::vector<std::uint8_t> data = contents(GetParam().path);
    const std::string failed =
        GetParam().target == "program" ? qvr::fuzz::checked_run(data) : qvr::fuzz::check_keys(data);
    EXPECT_EQ(failed, "") << GetParam().path;
}

std::string input_name(const ::testing::TestParamInfo<Input>& info)
{
    const fs::path& path = info.param.path;
    std::string name =
        path.parent_path().parent_path().filename().string() + "_" + info.param.target + "_" + path.filename().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Replay, FuzzInput, ::testing::ValuesIn(inputs()), input_name);

// --- A signal while the output waits for a reader ------------------------
// Output into a pipe whose reader has stopped reading blocks the program in
// a write. A signal that ends the program must still end it there, as it
// would at a wait for a key, and not only once the reader reads again.

struct StalledOutputCase {
    const char* name;
    int signal;
    qvr::EndReason reason; // why the program ends
    int end_signal;        // the signal it ends with, 0 for none
};

void PrintTo(const StalledOutputCase& c, std::ostream* os) { *os << "SIG" << c.name; }

class StalledOutput : public ::testing::TestWithParam<StalledOutputCase> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pipe(in_), 0);
        ASSERT_EQ(pipe(out_), 0);
        fcntl(out_[1], F_SETPIPE_SZ, 4096); // fills at once
    }
    void TearDown() override
    {
        for (int fd : {in_[0], in_[1], out_[0], out_[1]})
            if (fd >= 0)
                close(fd);
    }

    int in_[2] = {-1, -1};
    int out_[2] = {-1, -1};
};

TEST_P(StalledOutput, SignalEndsTheProgramAtOnce)
{
    const qvr::test::SavedSignals saved;
    qvr::Terminal terminal(in_[0], out_[1]);
    qvr::Console console(terminal);

    // A helper sends the signal while the main thread is stuck in its write.
    // Should the write stay stuck, the helper closes the pipe after a while,
    // so the test fails instead of hanging.
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    bool had_to_unblock = false;
    const pthread_t main_thread = pthread_self();
    std::thread helper([&] {
        std::unique_lock lock(m);
        if (cv.wait_for(lock, std::chrono::milliseconds(200), [&] { return done; }))
            return;
        pthread_kill(main_thread, GetParam().signal);
        if (cv.wait_for(lock, std::chrono::seconds(10), [&] { return done; }))
            return;
        had_to_unblock = true;
        close(out_[0]);
        out_[0] = -1;
    });

    qvr::ProgramEnd end{qvr::EndReason::exit_option, -1};
    try {
        console.write(std::string(200000, 'x')); // far more than the pipe holds
        (void)console.readline();
    } catch (const qvr::ProgramEnd& e) {
        end = e;
    }
    {
        const std::lock_guard lock(m);
        done = true;
    }
    cv.notify_all();
    helper.join();
    terminal.close(end, console.screen());

    EXPECT_FALSE(had_to_unblock) << "the signal did not end the program while its output was stuck";
    EXPECT_EQ(end.reason, GetParam().reason);
    EXPECT_EQ(end.code, GetParam().end_signal);
}

INSTANTIATE_TEST_SUITE_P(Signals, StalledOutput,
                         ::testing::Values(StalledOutputCase{"TERM", SIGTERM, qvr::EndReason::terminated, SIGTERM},
                                           StalledOutputCase{"HUP", SIGHUP, qvr::EndReason::terminated, SIGHUP},
                                           StalledOutputCase{"QUIT", SIGQUIT, qvr::EndReason::terminated, SIGQUIT},
                                           // Ctrl-Break by signal, where no terminal is in raw mode.
                                           StalledOutputCase{"INT", SIGINT, qvr::EndReason::ctrl_break_signal, 0}),
                         [](const ::testing::TestParamInfo<StalledOutputCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
