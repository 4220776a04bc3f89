#!/usr/bin/env bash
# Ctrl-Z under a shell with job control: the program stops with the terminal given back (main
# screen, cursor shown, echo and line editing on), and `fg` brings back the screen exactly as
# it was, at the same question, where the dialogue goes on. Then the same for a stop the
# program does not ask for (SIGSTOP, then `fg`).
source "$(dirname "$0")/lib.sh"
program=$1
STTY="$E2E_TMUX_DIR/stty"

printf '1,"SMITH","555-1212","SLUGGERS",12\r\n2,"JONES","555-3434","BOMBERS",7\r\n0,"","","",0\r\n' \
  >"$E2E_DIR/OWNERMAS"
printf '0,"","","",0,0,0,0,0,0,0\r\n' >"$E2E_DIR/TMPLAYER"

e2e_tmux -f /dev/null new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
  "env PS1='shell\$ ' TERM=xterm-256color bash --norc --noprofile -i"
e2e_wait_for 'shell$'
e2e_tmux send-keys -t "$E2E_SESSION" -l -- \
  "cd $(printf '%q' "$E2E_DIR") && LEAGUE_PRINTER= $(printf '%q' "$program")"
e2e_keys Enter
e2e_past_welcome
e2e_answer 4
e2e_wait_for "FANTASY TEAM NUMBER TO SEARCH FOR"
e2e_tmux send-keys -t "$E2E_SESSION" -l 2
e2e_wait_for "SEARCH FOR 2"
before=$(e2e_screen)

given_back() {
  local what=$1
  e2e_wait_for "Stopped"
  [ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{alternate_on}')" = 0 ] ||
    e2e_fail "$what: the terminal is still on the program's screen"
  [ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_flag}')" = 1 ] ||
    e2e_fail "$what: the cursor was left hidden"
  rm -f "$STTY"
  e2e_answer "stty -a > $(printf '%q' "$STTY")"
  for ((i = 0; i < 100; i++)); do
    [ -s "$STTY" ] && break
    sleep 0.05
  done
  grep -qw -- 'echo' "$STTY" && grep -qw -- 'icanon' "$STTY" ||
    e2e_fail "$what: echo or line editing left off: $(cat "$STTY" 2>/dev/null)"
}

# Back at the program's screen as it was when it stopped.
brought_back() {
  local what=$1
  e2e_answer fg
  for ((i = 0; i < 100; i++)); do
    [ "$(e2e_screen)" = "$before" ] && return 0
    sleep 0.05
  done
  diff <(echo "$before") <(e2e_screen) >&2
  e2e_fail "$what: fg did not bring back the screen as it was"
}

e2e_keys C-z
given_back "Ctrl-Z"
brought_back "Ctrl-Z"

shell=$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_pid}')
pid=$(pgrep -P "$shell" -x league)
[ -n "$pid" ] || e2e_fail "the program is not running after fg"
kill -STOP "$pid"
e2e_wait_for "Stopped"
brought_back "SIGSTOP"

# The answer typed before the stops is still there; the dialogue goes on.
e2e_keys Enter
e2e_wait_for "NUMBER TO CHANGE 1 TO 4 :"
e2e_expect_row 6 "    1 CHANGE OWNER NAME    JONES"
e2e_answer 4
e2e_wait_for "ENTER SELECTION NUMBER:"
e2e_answer 9
e2e_wait_for 'shell$'
e2e_answer 'echo "status=$?"'
e2e_wait_for "status=0"
echo PASS
