// The Windows console modes the program sets, from the modes it found.
#include <gtest/gtest.h>

#include <cstdint>

#include "console/win_console/console_modes.hpp"
#include "console/win_console/win32_values.hpp"

namespace win32 = qvr::win32;

namespace {

struct ModeCase {
    const char* what;
    std::uint32_t saved_input;
    std::uint32_t raw_input;
    std::uint32_t saved_output;
    std::uint32_t vt_output;
    std::uint32_t vt_output_fallback;
};

class ModeCases : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeCases, FromTheSavedModes)
{
    const ModeCase& c = GetParam();
    EXPECT_EQ(qvr::raw_input_mode(c.saved_input), c.raw_input) << c.what;
    EXPECT_EQ(qvr::vt_output_mode(c.saved_output), c.vt_output) << c.what;
    EXPECT_EQ(qvr::vt_output_mode_without_delayed_wrap(c.saved_output), c.vt_output_fallback) << c.what;
}

// Input: 0x08 window input and 0x80 extended flags, plus quick edit 0x40,
// insert 0x20 and auto position 0x100 where they were on. Output: 0x01
// processed, 0x04 terminal sequences, 0x08 delayed wrap (not in the
// fallback), plus wrap at the end 0x02 and the grid 0x10 where they were on.
const ModeCase mode_cases[] = {
    {"a new console's defaults", 0x1F7, 0x1E8, 0x003, 0x00F, 0x007},
    {"quick edit and wrap off", 0x0A7, 0x0A8, 0x001, 0x00D, 0x005},
    {"mouse and terminal-sequence input given up, the grid kept", 0x2D7, 0x0C8, 0x013, 0x01F, 0x017},
    {"nothing set", 0x000, 0x088, 0x000, 0x00D, 0x005},
    {"already raw, delayed wrap already on", 0x1F0, 0x1E8, 0x00F, 0x00F, 0x007},
};

INSTANTIATE_TEST_SUITE_P(WindowsModes, ModeCases, ::testing::ValuesIn(mode_cases));

// Over every combination of the documented bits: keys come raw whatever the
// user had set, and the output always interprets terminal sequences.
TEST(WindowsModes, HoldForEverySavedMode)
{
    constexpr std::uint32_t cooked = win32::enable_processed_input | win32::enable_line_input |
                                     win32::enable_echo_input | win32::enable_mouse_input |
                                     win32::enable_virtual_terminal_input;
    constexpr std::uint32_t user_output = win32::enable_wrap_at_eol_output | win32::enable_lvb_grid_worldwide;
    for (std::uint32_t saved = 0; saved < 0x400; ++saved) {
        const std::uint32_t in = qvr::raw_input_mode(saved);
        EXPECT_EQ(in & cooked, 0U) << saved;
        EXPECT_EQ(in & win32::enable_window_input, win32::enable_window_input) << saved;
        EXPECT_EQ(in & win32::enable_quick_edit_mode, saved & win32::enable_quick_edit_mode) << saved;

        const std::uint32_t out = qvr::vt_output_mode(saved);
        EXPECT_EQ(out & win32::enable_virtual_terminal_processing, win32::enable_virtual_terminal_processing) << saved;
        EXPECT_EQ(out & user_output, saved & user_output) << saved;
        EXPECT_EQ(qvr::vt_output_mode_without_delayed_wrap(saved) & win32::disable_newline_auto_return, 0U) << saved;
    }
}

} // namespace
