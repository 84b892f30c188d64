#!/usr/bin/env bash
# Menu option 1 in a real 80x25 terminal: a name that finds its card, then
# "help" at the format prompt, then the about screen from the menu.
source "$(dirname "$0")/lib.sh" "$1"

WSYN='Do You Wish To See The Games Available For Search [Y/N]'
SYN='Would you like to perform another Search: [Y/N]'
BANNER='               ***************************
               *      Find ROM Info      *
               ***************************'

e2e_start 80 25
e2e_keys 1 Enter
e2e_wait_for 'Find ROM Info      *'
e2e_wait_cursor 56 6
e2e_expect_screen "$BANNER



$WSYN"

# --- A name found in its format ------------------------------------------
e2e_keys n Enter
e2e_wait_cursor 17 9
e2e_type 'south park rally'
e2e_keys Enter
e2e_wait_cursor 14 13
e2e_type usa
e2e_keys Enter
e2e_wait_for 'Name     : South Park Rally [USA]'
e2e_wait_cursor 0 15
e2e_expect_line 2 '* Found Info:              *'
e2e_expect_line 6 'Released : February 28, 2000'
e2e_keys Enter
e2e_wait_for "$SYN"
e2e_wait_cursor 48 17
e2e_expect_line 17 ''
e2e_expect_line 18 "$SYN"

# --- "help" at the format prompt -----------------------------------------
e2e_keys y Enter
e2e_wait_gone 'South Park Rally'
e2e_wait_cursor 56 6
e2e_keys n Enter
e2e_wait_cursor 17 9
e2e_type 'paperboy'
e2e_keys Enter
e2e_wait_cursor 14 13
e2e_type help
e2e_keys Enter
e2e_wait_for ' (1/2)         *          HELP           *'
e2e_wait_cursor 0 20
e2e_keys Enter
e2e_wait_for ' (2/2)         *          HELP           *'
e2e_wait_cursor 33 8
e2e_expect_line 9 'please contact me (QVR) on tarvox'
e2e_keys Enter
e2e_wait_for "$SYN"
e2e_wait_cursor 48 10
e2e_expect_line 10 ''
e2e_expect_line 11 "$SYN"
e2e_gone 'No Info Found!' || e2e_fail "help must draw no box"

# --- Back to the menu, then the about screen -----------------------------
e2e_keys n Enter
e2e_wait_cursor 8 15
e2e_expect_screen "$E2E_MENU"
e2e_keys 4 Enter
e2e_wait_for '               *           ABOUT         *'
e2e_wait_cursor 4 19
e2e_expect_line 20 '/QVR'
e2e_keys Enter
e2e_wait_cursor 8 15
e2e_expect_screen "$E2E_MENU"
e2e_keys 6 Enter
e2e_expect_status 0
e2e_stty_unchanged
e2e_stop

echo "name search: ok"
