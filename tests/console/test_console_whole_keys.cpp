// A keyboard that gives whole keys (as a console's key events do) drives the
// same line editor as decoded bytes, with no wait for the rest of an Esc.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.hpp"

namespace {

using qvr::Key;
using qvr::KeyKind;

Key ch(char32_t c) { return Key{KeyKind::character, c}; }
Key kind(KeyKind k) { return Key{k, 0}; }

// Hands over one batch of keys per wait; then the input ends.
class KeyDevice final : public qvr::Device {
public:
    explicit KeyDevice(std::vector<std::vector<Key>> batches) : batches_(std::move(batches)) {}
    void present(qvr::Screen&) override {}
    qvr::WaitResult wait(std::string&, int) override
    {
        byte_waits = true;
        return qvr::WaitResult::end;
    }
    bool gives_keys() const override { return true; }
    qvr::WaitResult wait_keys(std::vector<Key>& keys) override
    {
        if (next_ == batches_.size())
            return qvr::WaitResult::end;
        keys.insert(keys.end(), batches_[next_].begin(), batches_[next_].end());
        ++next_;
        return qvr::WaitResult::data;
    }
    void on_transcript(std::string_view text) override { transcript += text; }
    bool byte_waits = false;
    std::string transcript;

private:
    std::vector<std::vector<Key>> batches_;
    std::size_t next_ = 0;
};

TEST(WholeKeys, EditALineWithEscAndBackspaceAtOnce)
{
    KeyDevice device({{ch('9'), ch('9'), kind(KeyKind::clear_line)},
                      {ch('5'), ch('8'), ch('7'), kind(KeyKind::backspace), ch('6')},
                      {kind(KeyKind::enter)}});
    qvr::Console console(device);
    EXPECT_EQ(console.readline(), "586");
    EXPECT_FALSE(device.byte_waits) << "a keyboard of whole keys was read for bytes";
    console.finish(); // the transcript reaches the device at a wait or at the end
    EXPECT_EQ(device.transcript, "586\n") << "the transcript holds the line as edited";
}

TEST(WholeKeys, CtrlBreakKeyEndsTheProgramAsTyped)
{
    KeyDevice device({{ch('5'), kind(KeyKind::ctrl_break), ch('x')}});
    qvr::Console console(device);
    try {
        (void)console.readline();
        FAIL() << "Ctrl-Break did not end the program";
    } catch (const qvr::ProgramEnd& end) {
        EXPECT_EQ(end.reason, qvr::EndReason::ctrl_break_key);
    }
    EXPECT_EQ(console.screen().col(), 0) << "^C ends with a line end";
    console.finish();
    // The partly typed text stays before the "^C", as on the screen; nothing
    // after the break is read.
    EXPECT_EQ(device.transcript, "5^C\n");
}

TEST(WholeKeys, TheEndOfKeysIsTheEndOfInput)
{
    KeyDevice device({{ch('1')}});
    qvr::Console console(device);
    try {
        (void)console.readline();
        FAIL() << "the end of input did not end the program";
    } catch (const qvr::ProgramEnd& end) {
        EXPECT_EQ(end.reason, qvr::EndReason::input_ended);
    }
}

} // namespace
