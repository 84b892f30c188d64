// The console's reads, line editor and ends, driven through the harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.hpp"

using namespace qvr::test;
using qvr::Session;

namespace {

// --- Whole numbers -------------------------------------------------------

struct NumberCase {
    std::string typed;
    std::int32_t value;
};

// Each case is typed as a line into a session of its own, so no typed text carries over from one
// case to the next.
class NumberRead : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberRead, ConvertsTheToken)
{
    // No case expects -999, so a read that never stored its result cannot pass by chance.
    std::int32_t value = -999;
    const auto run = run_screen(
        [&](Session& s) {
            value = s.console.readnumber();
            // Drops what the number left on the line: after "   2 x" the token is "2" and the rest
            // is still unread.
            s.console.discard();
        },
        {keys(GetParam().typed + "\r")});
    EXPECT_EQ(value, GetParam().value) << "typed: " << GetParam().typed;
    EXPECT_EQ(run.status, 0);
}

// A blank ends the token, so "   2 x" gives 2, while "2x" is one malformed token and gives 0.
// Hexadecimal fills the 32 bits as a pattern: $FFFFFFFF is -1, and one digit more, $100000000, is
// out of range and gives 0. In the last row 31 zeros and the "1" make up the 32 characters, so the
// "2" is cut off and the value is 1, not 12. The lowest value is written as -2147483647 - 1
// because 2147483648 does not fit an int.
const NumberCase number_cases[] = {
    {"2", 2},
    {"   2 x", 2},
    {"+6", 6},
    {"-6", -6},
    {"007", 7},
    {"$6", 6},
    {"$ff", 255},
    {"$FF", 255},
    {"$FFFFFFFF", -1},
    {"$80000000", -2147483647 - 1},
    {"$100000000", 0},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"2147483648", 0},
    {"-2147483649", 0},
    {"65537", 65537},
    {"abc", 0},
    {"2x", 0},
    {"$", 0},
    {"+", 0},
    {"-", 0},
    {"$g", 0},
    {"1.5", 0},
    {"+-1", 0},
    // Only the first 32 characters form the token.
    {std::string(31, '0') + "12", 1},
};

INSTANTIATE_TEST_SUITE_P(Console, NumberRead, ::testing::ValuesIn(number_cases));

TEST(ConsoleRead, NumberSkipsEmptyLinesAndWaitsOnTheNextRow)
{
    std::int32_t value = 0;
    const auto run = run_screen(
        [&](Session& s) {
            s.console.write("Option: ");
            value = s.console.readnumber();
            s.console.discard();
        },
        lines({"", "   ", "4"}));
    EXPECT_EQ(value, 4);
    // One frame is kept before the first step and one after each, so three lines give four frames
    // and frames[n] shows the screen after n steps.
    ASSERT_EQ(run.frames.size(), 4u);
    EXPECT_EQ(run.frames[1].row, 2); // after the empty line, waiting on row 2
    EXPECT_EQ(run.frames[1].col, 1);
    // The line of three blanks counts as empty too: it moves the wait from row 2 to row 3, where
    // the "4" is then typed.
    EXPECT_EQ(run.frames[2].row, 3);
    EXPECT_EQ(run.last().line(3), "4");
}

TEST(ConsoleRead, LineKeepsBlanksAndReturnsEverything)
{
    std::string text;
    run_screen(
        [&](Session& s) {
            text = s.console.readline();
            s.console.discard();
        },
        lines({"  two words  "}));
    // Blanks at both ends survive, unlike in readnumber, which skips them.
    EXPECT_EQ(text, "  two words  ");
}

TEST(ConsoleRead, EmptyLineAtOneCharacterPromptIsTheWholeAnswer)
{
    char32_t first = 0;
    std::string next;
    const auto run = run_screen(
        [&](Session& s) {
            first = s.console.readchar();
            // The empty line was used up as the answer itself, so this discard must find nothing
            // to drop. If it went on to the next line end, "575" would be lost.
            s.console.discard();
            next = s.console.readline();
            s.console.discard();
        },
        lines({"", "575"}));
    EXPECT_EQ(first, U'\r');
    EXPECT_EQ(next, "575"); // the line after the empty answer is not swallowed
    EXPECT_EQ(run.status, 0);
}

TEST(ConsoleRead, OneCharacterTakesTheFirstAndDiscardDropsTheRest)
{
    char32_t answer = 0;
    std::string next;
    run_screen(
        [&](Session& s) {
            answer = s.console.readchar();
            // After the 'y' the rest of the line, "es please", is still unread; without this call
            // the next read would return it in place of "after".
            s.console.discard();
            next = s.console.readline();
            s.console.discard();
        },
        lines({"yes please", "after"}));
    EXPECT_EQ(answer, U'y');
    EXPECT_EQ(next, "after");
}

TEST(ConsoleRead, PauseShowsTypedTextAndDropsIt)
{
    std::string next;
    const auto run = run_screen(
        [&](Session& s) {
            s.console.write("wait");
            s.console.pause();
            // No discard comes between the two calls: pause itself drops "junk", although the text
            // stays visible after the prompt.
            next = s.console.readline();
            s.console.discard();
        },
        lines({"junk", "real"}));
    EXPECT_EQ(next, "real");
    EXPECT_EQ(run.last().line(1), "waitjunk");
    EXPECT_EQ(run.last().line(2), "real");
}

TEST(ConsoleRead, EndOfInputEndsWithStatusOne)
{
    // The script ends without an Enter, so the read never returns the text. The end of input ends
    // the program with status 1, and what was typed has still been echoed.
    const auto run = run_screen([](Session& s) { s.console.readline(); }, {keys("unfinished")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.last().line(1), "unfinished");
}

// --- The line editor -------------------------------------------------------

struct EditCase {
    const char* what;
    std::vector<Step> script;
    std::string line; // what the read returns
    int col;          // cursor after Enter is always column 1 of row 2; this is
                      // the cursor while waiting at the second-to-last step
};

// Runs a script against one readline after a two-column prompt, so typed text starts at column 3.
// Returns the line read and, when out is not null, also hands back the whole run with its frames
// for checks of the screen.
std::string edited(const std::vector<Step>& script, qvr::test::Run* out = nullptr,
                   qvr::InputTiming timing = qvr::InputTiming::typed)
{
    std::string text;
    auto run = run_screen(
        [&](Session& s) {
            s.console.write("> ");
            text = s.console.readline();
            s.console.discard();
        },
        script, timing);
    if (out)
        *out = run;
    return text;
}

TEST(LineEditor, EditingKeys)
{
    struct Row {
        const char* what;
        std::string bytes;
        std::string line;
    };
    // Some literals are split because a \x escape takes in every hexadecimal digit after it:
    // "\x7fa" would be one escape, not a Backspace and an 'a'. The row of ignored controls holds a
    // NUL, so its length of 7 is given; without it the string would stop at the NUL and lose the
    // "b" and the Enter.
    const Row rows[] = {
        {"plain", "abc\r", "abc"},
        {"backspace 0x7f", "abc\x7f\r", "ab"},
        {"backspace 0x08", "abc\x08\x08\r", "a"},
        {"Ctrl-S takes back", "abc\x13\r", "ab"},
        {"backspace on empty line",
         "\x7f\x7f"
         "a\r",
         "a"},
        {"Ctrl-A clears", "abc\x01xy\r", "xy"},
        {"cursor keys ignored", "a\x1b[Db\x1bOAc\x1b[15~\r", "abc"},
        {"controls ignored",
         std::string("a\x02\x1a\x1c\x00"
                     "b\r",
                     7),
         "ab"},
        {"UTF-8 kept as bytes", "\xc3\xa9t\xc3\xa9\r", "\xc3\xa9t\xc3\xa9"},
        {"backspace removes a whole character", "a\xd0\x96\x7f\r", "a"},
        {"wide and combining passed over",
         "a\xe4\xb8\xad\xcc\x81"
         "b\r",
         "ab"},
        {"Ctrl-D with no earlier line copies nothing", "\x04\x06x\r", "x"},
        {"three- and four-byte characters kept whole", "\xe2\x82\xac\xe1\xba\x9e\xef\xac\x81\xf0\x9d\x90\x80\r",
         "\xe2\x82\xac\xe1\xba\x9e\xef\xac\x81\xf0\x9d\x90\x80"},
        {"a broken sequence, then a valid character",
         "\xe2"
         "A\xc3\xa9\r",
         "A\xc3\xa9"},
    };
    // Every row gets a run of its own, which is why the row with Ctrl-D and Ctrl-F has no earlier
    // line to copy from.
    for (const Row& r : rows)
        EXPECT_EQ(edited({keys(r.bytes)}), r.line) << r.what;
}

TEST(LineEditor, EchoesThreeAndFourByteCharactersInOneCellEach)
{
    qvr::test::Run run;
    const std::string typed = "\xe2\x82\xac\xe1\xba\x9e\xef\xac\x81\xf0\x9d\x90\x80"; // € ẞ ﬁ U+1D400
    EXPECT_EQ(edited({keys(typed), keys("\x7f"), keys("\r")}, &run), "\xe2\x82\xac\xe1\xba\x9e\xef\xac\x81");
    ASSERT_EQ(run.frames.size(), 4u);
    EXPECT_EQ(run.frames[1].line(1), "> " + typed);
    // The prompt takes columns 1 and 2 and the four characters columns 3 to 6, so the cursor waits
    // in column 7, although 13 bytes were typed.
    EXPECT_EQ(run.frames[1].col, 7);
    EXPECT_EQ(run.frames[2].line(1), "> \xe2\x82\xac\xe1\xba\x9e\xef\xac\x81"); // Backspace took all four bytes
    EXPECT_EQ(run.frames[2].col, 6);
}

TEST(LineEditor, LoneEscClearsOnlyAfterTheWait)
{
    qvr::test::Run run;
    EXPECT_EQ(edited({keys("abc\x1b"), idle(), keys("z\r")}, &run), "z");
    // While the wait runs the line still stands; once it passes, it is gone.
    ASSERT_EQ(run.frames.size(), 4u);
    EXPECT_EQ(run.frames[1].line(1), "> abc");
    EXPECT_EQ(run.frames[1].col, 6);
    // The prompt is "> ", but the frame's text comes without its trailing blank. The cursor in
    // column 3 shows that the blank is still counted.
    EXPECT_EQ(run.frames[2].line(1), ">");
    EXPECT_EQ(run.frames[2].col, 3);
    // Esc followed at once by '[' and a final byte is one ignored key.
    EXPECT_EQ(edited({keys("abc\x1b"), keys("[C"), keys("d\r")}), "abcd");
}

TEST(LineEditor, PipedEscIsDecidedByItsNextByteAlone)
{
    // Without timing the quiet step decides nothing: the Esc stays open until a byte follows it,
    // and that byte tells a lone key from a sequence.
    const auto piped = qvr::InputTiming::none;
    // Esc and a digit: the line is cleared and the digit is typed.
    EXPECT_EQ(edited({keys("999\x1b"
                           "586\r")},
                     nullptr, piped),
              "586");
    // However long the pipe stays quiet, Esc [ A is still one ignored key.
    EXPECT_EQ(edited({keys("ab\x1b"), idle(), keys("[Ac\r")}, nullptr, piped), "abc");
}

TEST(LineEditor, EchoesAtTheCursorAndWrapsAtColumn80)
{
    qvr::test::Run run;
    const std::string typed(100, 'x');
    edited({keys(typed), keys("\r")}, &run);
    // The frame before Enter. Row 1 has room for 80 - 2 = 78 of the 100 characters; the other 22
    // go to row 2 and leave the cursor in column 23.
    const Frame& waiting = run.frames[1];
    EXPECT_EQ(waiting.line(1), "> " + std::string(78, 'x'));
    EXPECT_EQ(waiting.line(2), std::string(22, 'x'));
    EXPECT_EQ(waiting.col, 23);
    EXPECT_EQ(waiting.row, 2);
}

TEST(LineEditor, BackspaceAcrossTheWrapGoesBackToColumn80)
{
    qvr::test::Run run;
    // 78 characters fill row 1 after the prompt; the cursor moves to row 2.
    edited({keys(std::string(78, 'x')), keys("\x7f"), keys("\r")}, &run);
    EXPECT_EQ(run.frames[1].row, 2);
    EXPECT_EQ(run.frames[1].col, 1);
    EXPECT_EQ(run.frames[2].row, 1);
    // The 78th character stood in column 2 + 78 = 80. Taking it back puts the cursor on that cell,
    // and 77 are left.
    EXPECT_EQ(run.frames[2].col, 80);
    EXPECT_EQ(run.frames[2].line(1), "> " + std::string(77, 'x'));
}

TEST(LineEditor, KeepsAtMost126Characters)
{
    // The last four of the 130 are dropped, but Enter is still obeyed on a full line.
    EXPECT_EQ(edited({keys(std::string(130, 'a') + "\r")}), std::string(126, 'a'));
    // Each multi-byte character counts once.
    std::string wide;
    for (int i = 0; i < 130; ++i)
        wide += "\xc3\xa9";
    // The limit counts characters while size() counts bytes: 126 characters of two bytes each make
    // 252.
    EXPECT_EQ(edited({keys(wide + "\r")}).size(), 126u * 2);
}

TEST(LineEditor, CopiesFromThePreviousLine)
{
    struct Row {
        const char* what;
        std::string second;
        std::string expected;
    };
    // Copying goes by place in the line. After "xy" the next place is the third, so Ctrl-D brings
    // the 'c' of "abcdef"; after "x" Ctrl-F brings "bcdef". Seven typed characters are already
    // past the six of the earlier line, so nothing is added.
    const Row rows[] = {
        {"Ctrl-D copies the character at the same place", "\x04\x04\r", "ab"},
        {"Ctrl-D after typing", "xy\x04\r", "xyc"},
        {"Ctrl-F copies the rest", "x\x06\r", "xbcdef"},
        {"Ctrl-D beyond the previous line copies nothing", "1234567\x04\r", "1234567"},
        {"UTF-8 copied by character", "\x04\r", "a"},
    };
    for (const Row& r : rows) {
        std::string first, second;
        // Both reads belong to one session, because the second can only copy from a line the same
        // console has read.
        run_screen(
            [&](Session& s) {
                first = s.console.readline();
                s.console.discard();
                second = s.console.readline();
                s.console.discard();
            },
            {keys("abcdef\r"), keys(r.second)});
        EXPECT_EQ(second, r.expected) << r.what;
    }
}

TEST(LineEditor, CopyRestStopsAt126)
{
    std::string second;
    run_screen(
        [&](Session& s) {
            s.console.readline();
            s.console.discard();
            second = s.console.readline();
            s.console.discard();
        },
        {keys(std::string(126, 'p') + "\r"), keys("qqq\x06\r")});
    // Three places are taken by the q's, so Ctrl-F copies from the fourth place on: 126 - 3 = 123
    // characters, which brings the line to exactly 126.
    EXPECT_EQ(second, "qqq" + std::string(123, 'p'));
}

// --- Ctrl-Break --------------------------------------------------------------

TEST(CtrlBreak, WritesCaretCAndEndsWith255)
{
    std::string after;
    const auto run = run_screen(
        [&](Session& s) {
            // The break ends the program inside readline, so the assignment after it never runs
            // and the string stays empty. The "6" typed after the break does not show up either.
            s.console.write("Option: ");
            s.console.readline();
            after = "reached";
        },
        {keys("12\x03"
              "6\r")});
    EXPECT_EQ(run.status, 255);
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(run.last().line(1), "Option: 12^C");
    EXPECT_EQ(run.last().row, 2);
    EXPECT_EQ(run.last().col, 1);
    // The transcript carries the partly typed text, as the screen does.
    EXPECT_EQ(run.transcript, "Option: 12^C\n");
}

TEST(CtrlBreak, BySignalToo)
{
    // The break arrives as a signal here, not as a typed byte, and must end the program with the
    // same status and the same "^C".
    const auto run = run_screen([](Session& s) { s.console.pause(); }, {interrupt()});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.last().line(1), "^C");
}

TEST(Terminate, SignalEndsTheRead)
{
    const auto run = run_screen([](Session& s) { s.console.pause(); }, {signal(15)});
    // This end is reported as the signal's number, apart from the exit status that the other ends
    // are checked by.
    EXPECT_EQ(run.signal, 15);
}

} // namespace
