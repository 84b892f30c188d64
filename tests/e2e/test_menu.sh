#!/usr/bin/env bash
# The main menu in a real 80x25 terminal: its screen to the character, the
# option answers, the line editor's keys, and every way out.
source "$(dirname "$0")/lib.sh" "$1"

# --- The main screen and option 6 ---------------------------------------
e2e_start 80 25
e2e_wait_cursor 8 15
e2e_expect_screen "$E2E_MENU"
e2e_keys 6 Enter
e2e_expect_status 0
e2e_stty_unchanged
# The menu stays, with the answer, and the cursor below it.
e2e_expect_line 16 'Option: 6'
e2e_wait_cursor 0 16
e2e_stop

# --- Option answers that draw the menu again -----------------------------
e2e_start 80 25
for answer in 7 0 -6 '   8 x' abc 65542 '+9'; do
  e2e_type "$answer"
  e2e_keys Enter
  e2e_wait_cursor 8 15
  e2e_expect_screen "$E2E_MENU"
done
# An empty line is not an answer: the cursor goes down and waits there.
e2e_keys Enter
e2e_wait_cursor 0 16
e2e_expect_line 16 'Option:'
# Hexadecimal 6, typed on the second line, ends the program.
e2e_type '$6'
e2e_keys Enter
e2e_expect_status 0
e2e_expect_line 17 '$6'
e2e_stop

# --- Editing keys mixed with cursor and function keys ---------------------
e2e_start 80 25
e2e_type 'ab'
e2e_keys Left Right Up Down Home End F1 F5 F12 PageUp DC IC
e2e_type 'c'
e2e_wait_cursor 11 15
e2e_expect_line 16 'Option: abc'
e2e_hex 7f            # Backspace as most terminals send it
e2e_wait_cursor 10 15
e2e_hex 08            # and as some others do
e2e_wait_cursor 9 15
e2e_expect_line 16 'Option: a'
e2e_keys C-s          # Ctrl-S also takes back a character
e2e_wait_cursor 8 15
e2e_type 'xyz'
e2e_keys Escape       # a lone Esc clears the line
e2e_wait_cursor 8 15
e2e_expect_line 16 'Option:'
e2e_type 'qq'
e2e_keys C-a          # so does Ctrl-A
e2e_wait_cursor 8 15
e2e_keys C-z 'C-\' C-b C-e
e2e_type '7'
e2e_keys Enter
e2e_wait_cursor 8 15
e2e_expect_screen "$E2E_MENU"
# Ctrl-D copies the previous line's character at the cursor's place, Ctrl-F
# the rest of that line.
e2e_keys C-f
e2e_wait_cursor 9 15
e2e_expect_line 16 'Option: 7'
e2e_keys BSpace
e2e_wait_cursor 8 15
e2e_keys C-d C-d
e2e_wait_cursor 9 15
e2e_expect_line 16 'Option: 7'
e2e_keys BSpace
e2e_type '6'
e2e_keys Enter
e2e_expect_status 0
e2e_stty_unchanged
e2e_stop

# --- Ctrl-C ends with 255 and "^C" ---------------------------------------
e2e_start 80 25
e2e_type '12'
e2e_keys C-c
e2e_expect_status 255
e2e_expect_line 16 'Option: 12^C'
e2e_wait_cursor 0 16
e2e_stty_unchanged
e2e_stop

echo "menu: ok"
