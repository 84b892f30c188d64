#!/usr/bin/env bash
# Menu option 2 in a real 80x25 terminal: the games list on request, a card
# found by its number, another search, a number that finds nothing, and
# back to the menu.
source "$(dirname "$0")/lib.sh" "$1"

WSYN='Do You Wish To See The Games Available For Search [Y/N]'
SYN='Would you like to perform another Search: [Y/N]'

e2e_start 80 25
e2e_keys 2 Enter
e2e_wait_for 'Please Use The Dextrose Release List'
e2e_wait_cursor 56 4
e2e_expect_screen "Please Use The Dextrose Release List



$WSYN"

# --- The list, on two pages -----------------------------------------------
e2e_keys y Enter
e2e_wait_for 'PGA European Tour Golf          [PAL] [594]'
e2e_wait_cursor 0 24
e2e_expect_line 1 'A Bugs Life                         [PAL] [573]'
e2e_expect_line 16 'Jeremy McGrath Supercross 2000  [PAL] [607]'
e2e_keys Enter
e2e_wait_for 'Worms Armageddon          [USA] [615]'
e2e_wait_cursor 0 24
e2e_expect_line 1 'NBA Jam 2000                    [PAL] [572]'
e2e_expect_line 4 ''
e2e_expect_line 5 'Paperboy                  [PAL] [611]'
e2e_keys Enter
e2e_wait_for 'Enter The Release #:'
e2e_wait_cursor 20 24

# --- A card ---------------------------------------------------------------
e2e_type 586
e2e_keys Enter
e2e_wait_for 'Name     : Resident Evil 2 [PAL]'
e2e_wait_cursor 0 16
e2e_expect_line 2 '* Found Info:              *'
e2e_expect_line 7 'Release #: 586'
e2e_expect_line 16 'Other    :'
e2e_keys Enter
e2e_wait_for "$SYN"
e2e_wait_cursor 48 17
e2e_expect_line 18 "$SYN"

# --- Another search, on a cleared screen ---------------------------------
e2e_keys y Enter
e2e_wait_gone 'Resident Evil 2'
e2e_wait_cursor 56 4
e2e_expect_screen "Please Use The Dextrose Release List



$WSYN"
e2e_keys n Enter
e2e_wait_cursor 20 5
e2e_expect_line 6 'Enter The Release #:'
e2e_type 575
e2e_keys Enter
e2e_wait_for 'No Info Found!'
e2e_wait_cursor 0 4
e2e_expect_screen '***************************
* No Info Found!            *
***************************'
e2e_keys Enter
e2e_wait_cursor 48 5
e2e_expect_line 6 "$SYN"

# --- Any other answer returns to the menu --------------------------------
e2e_keys n Enter
e2e_wait_cursor 8 15
e2e_expect_screen "$E2E_MENU"
e2e_keys 6 Enter
e2e_expect_status 0
e2e_stty_unchanged
e2e_stop

echo "number search: ok"
