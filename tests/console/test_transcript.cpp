// The transcript gathered between waits: what the device is handed, in
// which pieces, whatever the lengths written.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/transcript.hpp"

namespace {

// Checks the transcript in two ways. The first tests drive a transcript directly against a device
// that keeps each handed-over piece, comparing exact bytes, and for long runs also the piece
// boundaries, with a deliberately simple model of the rule. The later tests feed chunks of input
// to a console whose device shows no screen, then compare the lines read, the joined transcript
// and the reason for the end. In both, text reaches the device through on_transcript, so a test
// must force the last hand-over before it looks.
constexpr std::size_t hand_over_size = 64 * 1024;

// Records each piece handed over.
class PieceDevice final : public qvr::Device {
public:
    void present(qvr::Screen&) override {}
    qvr::WaitResult wait(std::string&, int) override { return qvr::WaitResult::end; }
    // The view is copied into a string of its own, so a piece stays readable whatever becomes of
    // the memory it pointed to.
    void on_transcript(std::string_view text) override { pieces.emplace_back(text); }
    std::vector<std::string> pieces;
};

// The rule written plainly: everything gathered in one string, handed over
// once a text brings it to the hand-over size.
class PlainTranscript {
public:
    void text(std::string_view text)
    {
        gathered_ += text;
        // The size is tested after the whole text is added, so a text is never split: 65,000
        // gathered bytes and a text of 1,000 leave as one piece of 66,000. An empty text is tested
        // too, and hands over if bytes have already filled the size.
        if (gathered_.size() >= hand_over_size)
            hand_over();
    }
    // No size test here: a line end or form feed that reaches the hand-over size waits for the
    // next text. After a line whose text triggered the hand-over, its '\n' therefore starts the
    // next piece.
    void byte(char b) { gathered_ += b; }
    void hand_over()
    {
        if (!gathered_.empty())
            pieces.push_back(std::move(gathered_));
        // A moved-from string has no specified content, so it is emptied explicitly before
        // gathering goes on.
        gathered_.clear();
    }
    std::vector<std::string> pieces;

private:
    std::string gathered_;
};

// A text whose bytes tell where they stand, so a misplaced copy shows.
std::string numbered_text(std::size_t size, unsigned seed)
{
    std::string text(size, ' ');
    // Values run from '!' to 'z', so a text never holds a line feed or form feed. As 7 and 90
    // share no factor, the pattern repeats only after 90 bytes; the seed shifts it, so
    // neighbouring texts differ as well.
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('!' + (seed + i * 7) % 90);
    return text;
}

TEST(Transcript, HandsOverTextFormFeedsAndLineFeedsInOrder)
{
    PieceDevice device;
    qvr::Transcript transcript(device);
    // A hand-over with nothing gathered must not reach the device, not even as an empty piece.
    transcript.hand_over();
    EXPECT_TRUE(device.pieces.empty()) << "nothing gathered, nothing handed over";
    transcript.clear();
    transcript.text("Option: ");
    transcript.line("2");
    transcript.line_end();
    transcript.line("");
    transcript.text("");
    transcript.hand_over();
    ASSERT_EQ(device.pieces.size(), 1u);
    EXPECT_EQ(device.pieces[0], "\fOption: 2\n\n\n");
}

TEST(Transcript, PiecesOfEveryShortLengthArriveWhole)
{
    PieceDevice device;
    qvr::Transcript transcript(device);
    std::string expected;
    // Each length is written twice, once with a line end: 2 * 3240 + 81 = 6561 bytes in all. That
    // is far below the hand-over size, so exactly one piece is expected.
    for (std::size_t n = 0; n <= 80; ++n) {
        const std::string text = numbered_text(n, static_cast<unsigned>(n));
        transcript.text(text);
        transcript.line(text);
        expected += text + text + '\n';
    }
    transcript.hand_over();
    ASSERT_EQ(device.pieces.size(), 1u);
    EXPECT_EQ(device.pieces[0], expected);
}

// Texts from empty to longer than the whole buffer, line ends, form feeds
// and waits, at random: the same pieces as the plain rule gives.
TEST(Transcript, LongTranscriptGoesInThePiecesOfThePlainRule)
{
    // The raw generator output is used with % instead of a library distribution, because the
    // standard fixes the former's sequence but not the latter's.
    std::mt19937 random(12345); // NOLINT(cert-msc32-c,cert-msc51-cpp): a fixed seed makes a failure repeatable
    PieceDevice device;
    qvr::Transcript transcript(device);
    PlainTranscript plain;
    for (int step = 0; step < 40000; ++step) {
        // Mostly short texts and lines, which reach the hand-over size now
        // and then; rarely a long piece or a wait.
        const unsigned rare = random() % 4000;
        std::size_t size = random() % 70;
        if (rare < 8)
            size = 4000 + random() % 2000; // about the room past the hand-over size
        else if (rare < 10)
            size = 70000; // more than the whole buffer
        const std::string text = numbered_text(size, static_cast<unsigned>(step));
        const unsigned what = random() % 100;
        if (rare == 10) {
            transcript.hand_over();
            plain.hand_over();
        } else if (what < 50) {
            transcript.text(text);
            plain.text(text);
        } else if (what < 80) {
            transcript.line(text);
            plain.text(text);
            plain.byte('\n');
        } else if (what < 90) {
            transcript.line_end();
            plain.byte('\n');
        } else {
            transcript.clear();
            plain.byte('\f');
        }
    }
    transcript.hand_over();
    plain.hand_over();
    ASSERT_GT(plain.pieces.size(), 20u) << "the run reaches the hand-over size many times";
    // Stops here on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(device.pieces.size(), plain.pieces.size());
    for (std::size_t i = 0; i < plain.pieces.size(); ++i)
        ASSERT_EQ(device.pieces[i], plain.pieces[i]) << "piece " << i;
}

TEST(Transcript, ManyLineEndsWithNoTextBetweenStayBounded)
{
    PieceDevice device;
    qvr::Transcript transcript(device);
    // Only single bytes are written, which the plain rule would gather without limit, so this test
    // checks a bound on the piece size and the total rather than comparing with that rule.
    const std::size_t count = 3 * hand_over_size;
    for (std::size_t i = 0; i < count; ++i)
        transcript.line_end();
    transcript.hand_over();
    std::size_t total = 0;
    for (const std::string& piece : device.pieces) {
        EXPECT_LE(piece.size(), hand_over_size + 4096);
        EXPECT_EQ(piece.find_first_not_of('\n'), std::string::npos);
        total += piece.size();
    }
    EXPECT_EQ(total, count);
}

// --- A console that keeps no screen model, as for a pipe -------------------

// Hands over the input in the given chunks, one a wait; keeps no model.
class PipeDevice final : public qvr::Device {
public:
    explicit PipeDevice(std::vector<std::string> chunks) : chunks_(std::move(chunks)) {}
    void present(qvr::Screen&) override {}
    qvr::WaitResult wait(std::string& bytes, int) override
    {
        // Once the chunks run out, every further wait reports the end again.
        if (next_ == chunks_.size())
            return qvr::WaitResult::end;
        bytes += chunks_[next_++];
        return qvr::WaitResult::data;
    }
    qvr::InputTiming input_timing() const override { return qvr::InputTiming::none; }
    bool shows_screen() const override { return false; }
    // Pieces are joined, so these tests do not depend on where the transcript was cut.
    void on_transcript(std::string_view text) override { transcript += text; }
    std::string transcript;

private:
    std::vector<std::string> chunks_;
    std::size_t next_ = 0;
};

struct PipeRead {
    std::vector<std::string> lines;
    std::string transcript;
    qvr::EndReason reason = qvr::EndReason::exit_option;
};

// Reads lines until the program's end.
PipeRead read_lines(std::vector<std::string> chunks)
{
    PipeDevice device(std::move(chunks));
    qvr::Console console(device);
    PipeRead read;
    try {
        // The loop is left only by an exception. The one expected is ProgramEnd, which sets the
        // reason; a line being read at that moment is not added.
        for (;;) {
            read.lines.push_back(console.readline());
            console.discard();
        }
    } catch (const qvr::ProgramEnd& end) {
        read.reason = end.reason;
    }
    console.finish();
    // Copied after finish(), so that anything handed over while finishing is included.
    read.transcript = device.transcript;
    return read;
}

std::vector<std::string> bytes_one_a_wait(const std::string& input)
{
    std::vector<std::string> chunks;
    for (char b : input)
        chunks.emplace_back(1, b);
    return chunks;
}

TEST(PipeConsole, ReadsLinesAsTheirKeysSayInOneChunkOrByteByByte)
{
    struct Row {
        const char* what;
        std::string input;
        std::vector<std::string> lines;
        std::string transcript;
    };
    // The transcript column holds lines as finished, without the edits: "ab", Backspace, "c",
    // Ctrl-A, "xy" leaves just "xy". Literals are split after some \x escapes because a following
    // hex digit, such as the c after \x7f, would be read as part of the escape.
    const Row rows[] = {
        {"CR LF, LF and CR each end one line", "586\r\n\nab\rc\n", {"586", "", "ab", "c"}, "586\n\nab\nc\n"},
        {"Backspace and Ctrl-A edit the line",
         "ab\x7f"
         "c\x01xy\n",
         {"xy"},
         "xy\n"},
        {"Esc, then digits: the line is cleared",
         "999\x1b"
         "586\n",
         {"586"},
         "586\n"},
        {"a cursor key among the text is dropped", "5\x1b[D86\n", {"586"}, "586\n"},
        {"UTF-8 among the text",
         "a\xc3\xa9"
         "b\n",
         {"a\xc3\xa9"
          "b"},
         "a\xc3\xa9"
         "b\n"},
        {"at most 126 characters",
         std::string(130, 'a') + "\nb\n",
         {std::string(126, 'a'), "b"},
         std::string(126, 'a') + "\nb\n"},
        {"Ctrl-D and Ctrl-F copy from the line before",
         "abcdef\nx\x04\x06\n",
         {"abcdef", "xbcdef"},
         "abcdef\nxbcdef\n"},
        {"text with no line end is no line", "12\n34", {"12"}, "12\n"},
    };
    for (const Row& r : rows) {
        const PipeRead whole = read_lines({r.input});
        EXPECT_EQ(whole.lines, r.lines) << r.what;
        EXPECT_EQ(whole.transcript, r.transcript) << r.what;
        EXPECT_EQ(whole.reason, qvr::EndReason::input_ended) << r.what;
        // The same input with a wait between bytes: CR and LF arriving apart must still end one
        // line, and an escape sequence or UTF-8 character cut in the middle must still be
        // recognised.
        const PipeRead bytes = read_lines(bytes_one_a_wait(r.input));
        EXPECT_EQ(bytes.lines, r.lines) << r.what << ", byte by byte";
        EXPECT_EQ(bytes.transcript, r.transcript) << r.what << ", byte by byte";
    }
}

TEST(PipeConsole, CtrlCAfterTextEndsWithTheTextAndCaretC)
{
    const PipeRead read =
        read_lines({"12\x03"
                    "34\n"});
    // Ctrl-C ends the read before any line is complete, so "12" shows only in the transcript, and
    // the "34" behind it in the same chunk in neither.
    EXPECT_TRUE(read.lines.empty());
    EXPECT_EQ(read.transcript, "12^C\n");
    EXPECT_EQ(read.reason, qvr::EndReason::ctrl_break_key);
}

} // namespace
