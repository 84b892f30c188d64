#include "console/win_console/console_modes.hpp"

#include "console/win_console/win32_values.hpp"

namespace qvr {

std::uint32_t raw_input_mode(std::uint32_t saved)
{
    const std::uint32_t kept =
        saved & (win32::enable_quick_edit_mode | win32::enable_insert_mode | win32::enable_auto_position);
    // The extended flag makes the console take the quick-edit and insert
    // bits as given instead of leaving them alone.
    return kept | win32::enable_window_input | win32::enable_extended_flags;
}

std::uint32_t vt_output_mode_without_delayed_wrap(std::uint32_t saved)
{
    return (saved & ~win32::disable_newline_auto_return) | win32::enable_processed_output |
           win32::enable_virtual_terminal_processing;
}

std::uint32_t vt_output_mode(std::uint32_t saved)
{
    return vt_output_mode_without_delayed_wrap(saved) | win32::disable_newline_auto_return;
}

} // namespace qvr
