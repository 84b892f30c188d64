// Output that cannot be written: a full disk ends the program with the
// error, to be reported; a closed pipe ends it quietly, as SIGPIPE would.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "console/console.hpp"
#include "console/posix/terminal.hpp"
#include "support/saved_signals.hpp"

namespace {

struct FailedOutputCase {
    const char* name;
    qvr::EndReason reason;
    int code; // the error number or the signal
};

void PrintTo(const FailedOutputCase& c, std::ostream* os) { *os << c.name; }

class FailedOutput : public ::testing::TestWithParam<FailedOutputCase> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pipe(in_), 0);
        // The input stays open and empty: only the output can end the run.
        if (std::string(GetParam().name) == "full_disk") {
            out_ = open("/dev/full", O_WRONLY | O_CLOEXEC);
            ASSERT_GE(out_, 0);
        } else {
            int out[2];
            ASSERT_EQ(pipe(out), 0);
            close(out[0]);
            out_ = out[1];
        }
    }
    void TearDown() override
    {
        for (int fd : {in_[0], in_[1], out_})
            if (fd >= 0)
                close(fd);
    }

    int in_[2] = {-1, -1};
    int out_ = -1;
};

TEST_P(FailedOutput, EndsTheProgramWithItsReason)
{
    const qvr::test::SavedSignals saved;
    qvr::Terminal terminal(in_[0], out_);
    qvr::Console console(terminal);
    qvr::ProgramEnd end{qvr::EndReason::exit_option, -1};
    try {
        console.write("Option: ");
        (void)console.readline();
    } catch (const qvr::ProgramEnd& e) {
        end = e;
    }
    terminal.close(end, console.screen());
    const qvr::ProgramEnd reported = terminal.final_end(end);
    EXPECT_EQ(reported.reason, GetParam().reason);
    EXPECT_EQ(reported.code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Output, FailedOutput,
                         ::testing::Values(FailedOutputCase{"full_disk", qvr::EndReason::output_failed, ENOSPC},
                                           FailedOutputCase{"closed_pipe", qvr::EndReason::terminated, SIGPIPE}),
                         [](const ::testing::TestParamInfo<FailedOutputCase>& info) {
                             return std::string(info.param.name);
                         });

// A failure in the last output, written as the program ends, is reported too.
TEST(FailedOutputAtTheEnd, IsReportedOverTheEndItself)
{
    const qvr::test::SavedSignals saved;
    int in[2];
    ASSERT_EQ(pipe(in), 0);
    const int out = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(out, 0);
    {
        qvr::Terminal terminal(in[0], out);
        qvr::Console console(terminal);
        console.write("last words");
        console.finish(); // as the program does: the transcript reaches the terminal here
        const qvr::ProgramEnd end{qvr::EndReason::exit_option, 0};
        terminal.close(end, console.screen());
        const qvr::ProgramEnd reported = terminal.final_end(end);
        EXPECT_EQ(reported.reason, qvr::EndReason::output_failed);
        EXPECT_EQ(reported.code, ENOSPC);
    }
    for (int fd : {in[0], in[1], out})
        close(fd);
}

} // namespace
