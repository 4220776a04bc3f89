#!/usr/bin/env bash
# Starts the program in an empty folder: the welcome screen, the main menu, a new year, and
# the end through item 9.
source "$(dirname "$0")/lib.sh"

e2e_start "$1"
e2e_wait_for "PRESS ANY KEY TO CONTINUE"
e2e_expect_row 7 "                                  WELCOME TO"
e2e_expect_row 8 "                        KESTO'S FANTASY BASBALL LEAGUE"
e2e_expect_row 11 "                        KESTO'S FANTASY SPORTS LEAGUES"
e2e_expect_row 20 "                               VERSION 2.01"
e2e_expect_row 22 "                           PRESS ANY KEY TO CONTINUE"
# Yellow (bright) on blue for the texts, the terminal's own colours around them.
colours=$(e2e_screen_colours | sed -n 8p)
[[ "$colours" == *$'\e[93m\e[44m'* || "$colours" == *$'\e[93;44m'* ]] ||
  e2e_fail "row 8 is not yellow on blue: $(printf '%q' "$colours")"
[[ "$(e2e_screen_colours | sed -n 1p)" != *$'\e[44m'* ]] || e2e_fail "row 1 should not be blue"

e2e_keys F1
e2e_wait_for "ENTER SELECTION NUMBER:"
e2e_expect_row 2 "          MAIN MENU"
e2e_expect_row 12 "         9.  END"
[ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_flag}')" = 1 ] ||
  e2e_fail "the cursor should show while the selection is typed"

e2e_answer "X"
e2e_wait_for "NUMBERS 1 TO 9 ONLY"

e2e_answer "1"
e2e_wait_for "ARE YOU SURE YOU WANT A NEW YEAR (Y/N)"
e2e_expect_row 10 "         ALL OLD TEAM FILES WILL BE LOST"
e2e_answer "Y"
e2e_wait_for "PRESS ENTER TO CONTINUE"
e2e_expect_row 10 "              CREATING FILES FOR NEW YEAR"
e2e_expect_file OWNERMAS $'0,"","","",0\r\n'
e2e_expect_file TMPLAYER $'0,"","","",0,0,0,0,0,0,0\r\n'
e2e_keys Enter
e2e_wait_for "ENTER SELECTION NUMBER:"
e2e_answer "9"
e2e_finish
