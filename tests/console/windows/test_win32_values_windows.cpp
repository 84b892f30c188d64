// The Win32 constants that the platform-neutral console logic defines for
// itself, against <windows.h>. The checks run when this file compiles.
#include <windows.h>

#include "console/win_console/win32_values.hpp"

namespace win32 = qvr::win32;

// Each assertion holds one or more constants of the neutral header equal to the macros of the
// Windows headers, so a wrong value stops the build instead of failing a test. There is nothing to
// run; compiling is the whole check. A constant added to the neutral header is checked only once
// it is named in an assertion here.
static_assert(win32::vk_cancel == VK_CANCEL && win32::vk_back == VK_BACK && win32::vk_return == VK_RETURN);
static_assert(win32::vk_shift == VK_SHIFT && win32::vk_control == VK_CONTROL && win32::vk_menu == VK_MENU);
static_assert(win32::vk_capital == VK_CAPITAL && win32::vk_escape == VK_ESCAPE);
static_assert(win32::vk_lwin == VK_LWIN && win32::vk_rwin == VK_RWIN);
static_assert(win32::vk_numlock == VK_NUMLOCK && win32::vk_scroll == VK_SCROLL);
static_assert(win32::vk_lshift == VK_LSHIFT && win32::vk_rmenu == VK_RMENU);

// These bits arrive combined in one state word. A wrong one would take one modifier for another,
// such as left Alt for the right Alt of AltGr.
static_assert(win32::right_alt_pressed == RIGHT_ALT_PRESSED && win32::left_alt_pressed == LEFT_ALT_PRESSED);
static_assert(win32::right_ctrl_pressed == RIGHT_CTRL_PRESSED && win32::left_ctrl_pressed == LEFT_CTRL_PRESSED);
static_assert(win32::shift_pressed == SHIFT_PRESSED && win32::numlock_on == NUMLOCK_ON);
static_assert(win32::scrolllock_on == SCROLLLOCK_ON && win32::capslock_on == CAPSLOCK_ON);
static_assert(win32::enhanced_key == ENHANCED_KEY);

// Input and output modes use the same low bits for different things: 0x01 is processed input here
// and processed output in the next group.
static_assert(win32::enable_processed_input == ENABLE_PROCESSED_INPUT);
static_assert(win32::enable_line_input == ENABLE_LINE_INPUT && win32::enable_echo_input == ENABLE_ECHO_INPUT);
static_assert(win32::enable_window_input == ENABLE_WINDOW_INPUT && win32::enable_mouse_input == ENABLE_MOUSE_INPUT);
static_assert(win32::enable_insert_mode == ENABLE_INSERT_MODE);
static_assert(win32::enable_quick_edit_mode == ENABLE_QUICK_EDIT_MODE);
static_assert(win32::enable_extended_flags == ENABLE_EXTENDED_FLAGS);
static_assert(win32::enable_auto_position == ENABLE_AUTO_POSITION);
static_assert(win32::enable_virtual_terminal_input == ENABLE_VIRTUAL_TERMINAL_INPUT);

static_assert(win32::enable_processed_output == ENABLE_PROCESSED_OUTPUT);
static_assert(win32::enable_wrap_at_eol_output == ENABLE_WRAP_AT_EOL_OUTPUT);
static_assert(win32::enable_virtual_terminal_processing == ENABLE_VIRTUAL_TERMINAL_PROCESSING);
static_assert(win32::disable_newline_auto_return == DISABLE_NEWLINE_AUTO_RETURN);
static_assert(win32::enable_lvb_grid_worldwide == ENABLE_LVB_GRID_WORLDWIDE);

// The event codes are not consecutive: close is 2 and logoff is 5, so they cannot be numbered by
// counting up.
static_assert(win32::ctrl_c_event == CTRL_C_EVENT && win32::ctrl_break_event == CTRL_BREAK_EVENT);
static_assert(win32::ctrl_close_event == CTRL_CLOSE_EVENT && win32::ctrl_logoff_event == CTRL_LOGOFF_EVENT);
static_assert(win32::ctrl_shutdown_event == CTRL_SHUTDOWN_EVENT);
static_assert(win32::status_control_c_exit == STATUS_CONTROL_C_EXIT);
static_assert(win32::cp_utf8 == CP_UTF8);
