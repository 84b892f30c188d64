#!/usr/bin/env bash
# The terminal side: a window smaller than the screen, a resize, signals
# that end the program, and UTF-8 typed at a prompt.
source "$(dirname "$0")/lib.sh" "$1"

# --- An 80x24 window shows the rows around the cursor ---------------------
e2e_start 80 24
e2e_wait_cursor 8 15
e2e_expect_line 1 '               ***************************'
e2e_expect_line 16 'Option:'
# The games list fills all 25 rows: the window shows its last 24. A card
# drawn after it shows from its first row again.
e2e_keys 2 Enter
e2e_wait_for 'Do You Wish'
e2e_keys y Enter
e2e_wait_for 'PGA European Tour Golf'
e2e_wait_cursor 0 23
e2e_expect_line 1 'Akumajou Dracula Mokushiroku Gaiden [JAP] [580]'
e2e_keys Enter
e2e_wait_for 'Worms Armageddon'
e2e_keys Enter
e2e_wait_for 'Enter The Release #:'
e2e_type 616
e2e_keys Enter
e2e_wait_for 'Pokemon Stadium'
e2e_expect_line 1 '***************************'
e2e_expect_line 2 '* Found Info:              *'
e2e_wait_cursor 0 15
e2e_keys Enter
e2e_wait_for 'Would you like'
e2e_keys n Enter
e2e_wait_cursor 8 15
# Enlarged to 80x25, the whole screen shows.
e2e_resize 80 25
e2e_wait_cursor 8 15
e2e_expect_screen "$E2E_MENU"
# Shrunk to 80x10, the band holding the cursor shows (rows 7 to 16).
e2e_resize 80 10
e2e_wait_cursor 8 9
e2e_expect_line 1 '1.Find ROM Info (Name)'
e2e_expect_line 10 'Option:'
# A narrow window shows the columns around the cursor; typing stays visible.
e2e_resize 40 25
e2e_type 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOP'
e2e_wait_cursor 39 15
e2e_expect_line 16 "$(printf 'Option: abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOP' | tail -c 39)"
e2e_resize 80 25
e2e_wait_cursor 50 15
e2e_expect_line 16 'Option: abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOP'
e2e_keys Escape
e2e_wait_cursor 8 15
e2e_expect_screen "$E2E_MENU"

# --- UTF-8: one cell a character, wide and combining ones passed over ------
e2e_type 'é中Ж'
e2e_wait_cursor 10 15
e2e_expect_line 16 'Option: éЖ'
e2e_keys BSpace
e2e_wait_cursor 9 15
e2e_expect_line 16 'Option: é'
# Characters that terminals draw two cells wide though Unicode says one
# (U+4DC0 hexagram, U+3248 circled ten on a black square), or in no cell
# (U+1E4D0, newer than the C library), are passed over as well, so the
# cursor stays where the program puts it.
e2e_type '䷀㉈𞓐Ж'
e2e_wait_cursor 10 15
e2e_expect_line 16 'Option: éЖ'
e2e_keys BSpace
e2e_wait_cursor 9 15
e2e_keys BSpace 6 Enter
e2e_expect_status 0
e2e_stty_unchanged
e2e_stop

# --- SIGTERM, SIGHUP and SIGQUIT restore the terminal and end the program --
for sig in TERM HUP QUIT; do
  e2e_start 80 25
  kill -s "$sig" "$(e2e_pid)"
  e2e_wait_exit
  code=$(e2e_status)
  case $sig in TERM) want=143 ;; HUP) want=129 ;; QUIT) want=131 ;; esac
  [ "$code" = "$want" ] || e2e_fail "SIG$sig gave status $code, expected $want"
  e2e_stty_unchanged
  e2e_stop
done

# --- A crash restores the terminal too -----------------------------------
e2e_start 80 25
kill -s SEGV "$(e2e_pid)"
e2e_wait_exit
[ "$(e2e_status)" = 139 ] || e2e_fail "SIGSEGV gave status $(e2e_status)"
e2e_stty_unchanged
e2e_stop

echo "terminal: ok"
