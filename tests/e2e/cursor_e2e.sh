#!/usr/bin/env bash
# The cursor shows at every question on each terminal type the program is used on, also after
# a screen that hid it: through owner update, player entry and player update, with tmux
# reading the cursor's state as the terminal shows it. Where the terminal can hide the cursor,
# it is hidden on the screens that wait for a key.
source "$(dirname "$0")/lib.sh"
program=$1

owners=$'1,"SMITH","555-1212","SLUGGERS",12\r\n2,"JONES","555-3434","BOMBERS",7\r\n0,"","","",0\r\n'
players=$'2,"R","ADAMS","ATLANTA BRAVES"\r\n1,2,3,4\r\n5,6,7\r\n1,"R","BAKER","SEATTLE MARINERS"\r\n1,1,1,1\r\n0,4,16\r\n0,"","","",0,0,0,0,0,0,0\r\n'

cursor() { e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_flag}'; }

# Waits for the question's text, then checks that the cursor shows.
question() {
  e2e_wait_for "$1"
  [ "$(cursor)" = 1 ] || e2e_fail "TERM=$E2E_TERM: the cursor is hidden at '$1'"
}

# Waits for a screen that only waits for a key; there the cursor is hidden where it can be.
key_screen() {
  e2e_wait_for "$1"
  [ "$E2E_TERM" = vt100 ] || [ "$(cursor)" = 0 ] ||
    e2e_fail "TERM=$E2E_TERM: the cursor shows at '$1'"
}

for E2E_TERM in xterm-256color screen screen-256color tmux-256color linux vt100; do
  e2e_tmux kill-session -t "$E2E_SESSION" 2>/dev/null
  rm -f "$E2E_STATUS"
  printf '%s' "$owners" >"$E2E_DIR/OWNERMAS"
  printf '%s' "$players" >"$E2E_DIR/TMPLAYER"
  e2e_start "$program"
  e2e_wait_for "PRESS ANY KEY TO CONTINUE"
  e2e_keys Enter
  question "ENTER SELECTION NUMBER:"

  # Owner update: a team that is not there, then a name changed.
  e2e_answer 4
  question "FANTASY TEAM NUMBER TO SEARCH FOR"
  e2e_answer 3
  e2e_wait_for "NO RECORD FOUND"
  question "FANTASY TEAM NUMBER TO SEARCH FOR"
  e2e_answer 2
  question "NUMBER TO CHANGE 1 TO 4 :"
  e2e_answer 1
  question "ENTER NEW OWNER NAME :"
  e2e_answer BROWN
  question "1 CHANGE OWNER NAME    BROWN"
  e2e_answer 4
  question "ENTER SELECTION NUMBER:"

  # Player entry: one player, every question of the form.
  e2e_answer 3
  question "ENTER TEAM OWNER NUMBER:"
  e2e_answer 2
  question "ENTER POSITION (P,R,I):"
  e2e_answer R
  question "ENTER PLAYER NAME :"
  e2e_answer CARTER
  question "ENTER PLAYER TEAM NUMBER:"
  e2e_answer 24
  question "DO YOU WANT TO ENTER MORE  (Y/N)?"
  e2e_answer N
  question "ENTER SELECTION NUMBER:"

  # Player update: the list, the change menu, a position changed and its totals.
  e2e_answer 5
  question "<ENTER> TO SELECT PLAYER"
  e2e_answer ""
  question "NUMBER TO CHANGE 1 TO 5 :"
  e2e_answer 5
  question "DO YOU WANT TO CHANGE MORE  (Y/N)?"
  e2e_answer N
  question "ENTER SELECTION NUMBER:"

  # The telephone list waits for a key with the cursor hidden.
  e2e_answer 8
  key_screen "555-3434"
  e2e_keys Enter
  question "ENTER SELECTION NUMBER:"
  e2e_answer 9
  e2e_finish >/dev/null
done
echo PASS
