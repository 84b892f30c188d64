// The whole-program fuzz check's judgment of how a run ended: by what the
// device saw happen, never by the text a user may have typed.

#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "support/checked_run.hpp"

namespace {

using qvr::EndReason;
using qvr::ProgramEnd;
using qvr::fuzz::Ending;
using qvr::fuzz::EndingFacts;

// Runs a table of endings through ending_fault and checks which ones it accepts. Each row pairs
// the end a program reports with the facts recorded about the run, and accepted holds the verdict
// expected for that pair. The instantiation at the bottom feeds the rows to a single test body. A
// row's name becomes part of the test's name, so it must be unique and use only letters, digits
// and underscores.
struct EndingCase {
    const char* name;
    ProgramEnd end;
    EndingFacts facts;
    bool accepted;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EndingCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class EndingJudgment : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndingJudgment, AcceptsWhatHappenedAndNothingElse)
{
    // An empty string means the ending is accepted. The wording of a fault is not compared, so
    // messages can change without touching the table.
    const std::string fault = qvr::fuzz::ending_fault(GetParam().end, GetParam().facts);
    if (GetParam().accepted)
        EXPECT_EQ(fault, "");
    else
        EXPECT_NE(fault, "");
}

// Neighbouring rows differ in one fact, which pins the verdict to that fact. HupAsTerm, for
// example, is TermAsTerm with sighup as the ending, and the same reported SIGTERM is then refused.
INSTANTIATE_TEST_SUITE_P(
    Endings, EndingJudgment,
    ::testing::Values(
        // A user typed the characters ^ and C, then chose Exit.
        EndingCase{"ExitAfterTypedCaretC", {EndReason::exit_option, 0}, {.transcript = "Option: 6 ^C\n"}, true},
        EndingCase{"CtrlCKeyWithCaretC",
                   {EndReason::ctrl_break_key, 0},
                   {.ctrl_c_typed = true, .transcript = "Option: ^C\n"},
                   true},
        EndingCase{"CtrlCKeyWithoutCaretC",
                   {EndReason::ctrl_break_key, 0},
                   {.ctrl_c_typed = true, .transcript = "Option: \n"},
                   false},
        EndingCase{"CtrlCKeyNeverTyped", {EndReason::ctrl_break_key, 0}, {.transcript = "Option: ^C\n"}, false},
        EndingCase{"CtrlBreakSignalWithCaretC",
                   {EndReason::ctrl_break_signal, 0},
                   {.input_ended = true, .ending = Ending::interrupt, .transcript = "#:58^C\n"},
                   true},
        EndingCase{"CtrlBreakSignalWithoutCaretC",
                   {EndReason::ctrl_break_signal, 0},
                   {.input_ended = true, .ending = Ending::interrupt, .transcript = "#:58"},
                   false},
        EndingCase{"CtrlBreakSignalNeverSent",
                   {EndReason::ctrl_break_signal, 0},
                   {.input_ended = true, .transcript = "^C\n"},
                   false},
        EndingCase{"InputEnded", {EndReason::input_ended, 0}, {.input_ended = true}, true},
        EndingCase{"InputEndedTooEarly", {EndReason::input_ended, 0}, {}, false},
        EndingCase{
            "TermAsTerm", {EndReason::terminated, SIGTERM}, {.input_ended = true, .ending = Ending::sigterm}, true},
        EndingCase{
            "HupAsTerm", {EndReason::terminated, SIGTERM}, {.input_ended = true, .ending = Ending::sighup}, false},
        EndingCase{"ExitWhenInterrupted",
                   {EndReason::exit_option, 0},
                   {.input_ended = true, .ending = Ending::interrupt},
                   false}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

} // namespace
