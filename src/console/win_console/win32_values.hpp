#pragma once
// The few Win32 constants the platform-neutral Windows console logic needs,
// with the values <windows.h> gives them (the cross build checks that), so
// that logic builds and is tested on every platform.

#include <cstdint>

namespace qvr::win32 {

// Virtual-key codes.
inline constexpr std::uint16_t vk_cancel = 0x03; // Ctrl-Break
inline constexpr std::uint16_t vk_back = 0x08;
inline constexpr std::uint16_t vk_return = 0x0D;
inline constexpr std::uint16_t vk_shift = 0x10;
inline constexpr std::uint16_t vk_control = 0x11;
inline constexpr std::uint16_t vk_menu = 0x12; // Alt
inline constexpr std::uint16_t vk_capital = 0x14;
inline constexpr std::uint16_t vk_escape = 0x1B;
inline constexpr std::uint16_t vk_lwin = 0x5B;
inline constexpr std::uint16_t vk_rwin = 0x5C;
inline constexpr std::uint16_t vk_numlock = 0x90;
inline constexpr std::uint16_t vk_scroll = 0x91;
inline constexpr std::uint16_t vk_lshift = 0xA0;
inline constexpr std::uint16_t vk_rmenu = 0xA5;

// dwControlKeyState of a key event.
inline constexpr std::uint32_t right_alt_pressed = 0x0001;
inline constexpr std::uint32_t left_alt_pressed = 0x0002;
inline constexpr std::uint32_t right_ctrl_pressed = 0x0004;
inline constexpr std::uint32_t left_ctrl_pressed = 0x0008;
inline constexpr std::uint32_t shift_pressed = 0x0010;
inline constexpr std::uint32_t numlock_on = 0x0020;
inline constexpr std::uint32_t scrolllock_on = 0x0040;
inline constexpr std::uint32_t capslock_on = 0x0080;
inline constexpr std::uint32_t enhanced_key = 0x0100;

// Console input modes.
inline constexpr std::uint32_t enable_processed_input = 0x0001;
inline constexpr std::uint32_t enable_line_input = 0x0002;
inline constexpr std::uint32_t enable_echo_input = 0x0004;
inline constexpr std::uint32_t enable_window_input = 0x0008;
inline constexpr std::uint32_t enable_mouse_input = 0x0010;
inline constexpr std::uint32_t enable_insert_mode = 0x0020;
inline constexpr std::uint32_t enable_quick_edit_mode = 0x0040;
inline constexpr std::uint32_t enable_extended_flags = 0x0080;
inline constexpr std::uint32_t enable_auto_position = 0x0100;
inline constexpr std::uint32_t enable_virtual_terminal_input = 0x0200;

// Console output modes.
inline constexpr std::uint32_t enable_processed_output = 0x0001;
inline constexpr std::uint32_t enable_wrap_at_eol_output = 0x0002;
inline constexpr std::uint32_t enable_virtual_terminal_processing = 0x0004;
inline constexpr std::uint32_t disable_newline_auto_return = 0x0008;
inline constexpr std::uint32_t enable_lvb_grid_worldwide = 0x0010;

// Console control events given to a handler routine.
inline constexpr std::uint32_t ctrl_c_event = 0;
inline constexpr std::uint32_t ctrl_break_event = 1;
inline constexpr std::uint32_t ctrl_close_event = 2;
inline constexpr std::uint32_t ctrl_logoff_event = 5;
inline constexpr std::uint32_t ctrl_shutdown_event = 6;

// The status Windows gives a console program that a control event ended.
inline constexpr std::uint32_t status_control_c_exit = 0xC000013A;

// The code page of UTF-8.
inline constexpr unsigned cp_utf8 = 65001;

} // namespace qvr::win32
