// Piped input on Windows over a fake input: where it ends, as Windows and
// as Wine report the end, and the empty writes a Windows pipe carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "console/win_console/piped_input.hpp"

namespace {

// One answer of the fake input to a read.
struct Step {
    enum class Kind : std::uint8_t { bytes, nothing, failure } kind;
    std::string bytes;     // for Kind::bytes
    bool pipe_open = true; // what a peek after a read of nothing says
};

Step bytes(std::string text) { return Step{Step::Kind::bytes, std::move(text), true}; }
Step nothing(bool pipe_open) { return Step{Step::Kind::nothing, {}, pipe_open}; }
Step failure() { return Step{Step::Kind::failure, {}, false}; }

class FakeInput final : public qvr::InputStream {
public:
    explicit FakeInput(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {}

    qvr::RawRead read(std::span<char> buffer) override
    {
        if (steps_.empty()) {
            // What a reader that kept going would meet: say so and stop it.
            ADD_FAILURE() << "read again after the input had ended";
            return {};
        }
        last_ = steps_.front();
        steps_.pop_front();
        if (last_.kind == Step::Kind::failure)
            return {};
        const std::size_t n = std::min(buffer.size(), last_.bytes.size());
        std::memcpy(buffer.data(), last_.bytes.data(), n);
        return qvr::RawRead{true, n};
    }

    bool pipe_open() override { return last_.pipe_open; }

    bool done() const { return steps_.empty(); }

private:
    std::deque<Step> steps_;
    Step last_{};
};

struct PipedCase {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> chunks; // what each call gives before the end
};

void PrintTo(const PipedCase& c, std::ostream* out) { *out << c.what; }

class PipedInputCases : public ::testing::TestWithParam<PipedCase> {};

TEST_P(PipedInputCases, GivesEachChunkThenEndsWithoutReadingOn)
{
    const PipedCase& c = GetParam();
    FakeInput input(c.steps);
    std::vector<std::string> got;
    std::string chunk;
    // One call more than the chunks: the one that finds the end.
    for (std::size_t call = 0; call <= c.chunks.size(); ++call) {
        chunk.clear();
        if (!qvr::read_next(input, chunk)) {
            EXPECT_TRUE(chunk.empty()) << c.what;
            break;
        }
        got.push_back(chunk);
    }
    EXPECT_EQ(got, c.chunks) << c.what;
    EXPECT_TRUE(input.done()) << c.what << ": ended before the input did";
}

const PipedCase piped_cases[] = {
    {"an empty pipe under Wine", {nothing(false)}, {}},
    {"the end under Wine", {bytes("2\nn\n58"), nothing(false)}, {"2\nn\n58"}},
    {"the end on Windows", {bytes("6\n"), failure()}, {"6\n"}},
    {"an empty write on Windows", {bytes("2\n"), nothing(true), bytes("n\n"), failure()}, {"2\n", "n\n"}},
    {"empty writes in a row", {nothing(true), nothing(true), bytes("6\n"), failure()}, {"6\n"}},
    {"an empty write, then the writer goes", {bytes("1\n"), nothing(true), nothing(false)}, {"1\n"}},
    {"a file at its end", {bytes("586\n"), bytes("\n"), nothing(false)}, {"586\n", "\n"}},
};

INSTANTIATE_TEST_SUITE_P(WindowsPipedInput, PipedInputCases, ::testing::ValuesIn(piped_cases));

} // namespace
