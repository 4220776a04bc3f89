#!/usr/bin/env bash
# Stop signals in a real terminal: SIGHUP in the middle of owner entry, SIGTERM on a report's
# screen, Ctrl-C typed at player entry and Ctrl-\ (SIGQUIT) at owner update. Each time the
# program ends with 128 + the signal, tmux is off the alternate screen with the cursor shown,
# the shell that runs next finds the terminal with echo and line editing on, and no file has
# changed.
source "$(dirname "$0")/lib.sh"

program=$1
STTY="$E2E_DIR/.stty"

printf '%s\r\n' '1,"SMITH","555-1234","SLUGGERS",12' '2,"JONES","555-9999","BOMBERS",-3' \
  '0,"","","",0' >"$E2E_DIR/OWNERMAS"
printf '%s\r\n' '1,"R","AARON","ATLANTA BRAVES"' '1,2,3,4' '5,6,7' \
  '0,"","","",0,0,0,0,0,0,0' >"$E2E_DIR/TMPLAYER"
files=$(cksum "$E2E_DIR/OWNERMAS" "$E2E_DIR/TMPLAYER")

# Like e2e_start, but the shell also records the terminal's settings once the program is gone.
start_recording_stty() {
  rm -f "$E2E_STATUS" "$STTY"
  e2e_tmux kill-session -t "$E2E_SESSION" 2>/dev/null
  e2e_tmux -f /dev/null new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
    "cd $(printf '%q' "$E2E_DIR") && env TERM=xterm-256color LEAGUE_PRINTER= $(printf '%q' "$program"); echo \$? > $(printf '%q' "$E2E_STATUS"); stty -a > $(printf '%q' "$STTY"); sleep 30"
  e2e_tmux set-option -t "$E2E_SESSION" remain-on-exit on >/dev/null
  e2e_wait_for "PRESS ANY KEY TO CONTINUE"
  e2e_keys Enter
  e2e_wait_for "ENTER SELECTION NUMBER:"
}

program_pid() {
  local shell
  shell=$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_pid}')
  pgrep -P "$shell" -x league
}

# The program's end after a signal: its status, the terminal and the files.
expect_stopped() {
  local what=$1 status=$2
  for ((i = 0; i < 100; i++)); do
    [ -s "$STTY" ] && break
    sleep 0.05
  done
  [ "$(cat "$E2E_STATUS" 2>/dev/null)" = "$status" ] ||
    e2e_fail "$what: the program ended with '$(cat "$E2E_STATUS" 2>/dev/null)', not $status"
  [ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{alternate_on}')" = 0 ] ||
    e2e_fail "$what: the alternate screen was not left"
  [ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_flag}')" = 1 ] ||
    e2e_fail "$what: the cursor was left hidden"
  grep -qw -- '-echo' "$STTY" && e2e_fail "$what: echo left off: $(cat "$STTY")"
  grep -qw -- '-icanon' "$STTY" && e2e_fail "$what: line editing left off: $(cat "$STTY")"
  grep -qw -- 'echo' "$STTY" || e2e_fail "$what: no terminal settings recorded"
  [ "$(cksum "$E2E_DIR/OWNERMAS" "$E2E_DIR/TMPLAYER")" = "$files" ] ||
    e2e_fail "$what: a file changed"
  for leftover in "$E2E_DIR"/*.tmp; do
    [ ! -e "$leftover" ] || e2e_fail "$what: a temporary file was left: $leftover"
  done
}

start_recording_stty
e2e_answer 2
e2e_wait_for "ENTER OWNER NAME:"
e2e_answer "BAKER"
e2e_wait_for "ENTER OWNER TELEPHONE #:"
kill -HUP "$(program_pid)"
expect_stopped "SIGHUP in owner entry" 129

start_recording_stty
e2e_answer 7
e2e_wait_for "PRINT MENU"
e2e_answer 3
e2e_wait_for "TEAM TOTALS"
kill -TERM "$(program_pid)"
expect_stopped "SIGTERM on the owner totals screen" 143

start_recording_stty
e2e_answer 3
e2e_wait_for "ENTER TEAM OWNER NUMBER:"
e2e_answer 1
e2e_wait_for "ENTER POSITION (P,R,I):"
e2e_keys C-c
expect_stopped "Ctrl-C in player entry" 130

start_recording_stty
e2e_answer 4
e2e_wait_for "FANTASY TEAM NUMBER TO SEARCH FOR"
e2e_keys 'C-\'
expect_stopped "Ctrl-\\ in owner update" 131

echo PASS
