// Out of line on purpose, in a file of their own: a console drawing a
// terminal tests a flag and skips these calls, and inlined they would make
// each of its writes save and restore the string's registers.
#include "console/transcript.hpp"

namespace qvr {

namespace {

// A long transcript goes to the device as it grows rather than all at the
// next wait.
constexpr std::size_t hand_over_size = 64 * 1024;

} // namespace

Transcript::Transcript(Device& device) : device_(device) {}

void Transcript::clear() { gathered_ += '\f'; }

void Transcript::text(std::string_view text)
{
    gathered_ += text;
    if (gathered_.size() >= hand_over_size)
        hand_over();
}

void Transcript::line_end() { gathered_ += '\n'; }

void Transcript::hand_over()
{
    if (!gathered_.empty()) {
        device_.on_transcript(gathered_);
        gathered_.clear();
    }
}

} // namespace qvr
