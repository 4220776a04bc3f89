#!/usr/bin/env bash
# The terminal backend on an 8-colour terminal, in a window too small, and when stopped by a
# signal: the screen comes out right and the program ends cleanly with the terminal restored.
source "$(dirname "$0")/lib.sh"

E2E_TERM=screen e2e_start "$1"
e2e_wait_for "PRESS ANY KEY TO CONTINUE"
# Yellow is the bright brown: bold with the base colour on an 8-colour terminal.
colours=$(e2e_screen_colours | sed -n 8p)
[[ "$colours" == *$'\e[1m'* && "$colours" == *'33'* && "$colours" == *'44m'* ]] ||
  e2e_fail "row 8 is not bold yellow on blue: $(printf '%q' "$colours")"

# A window smaller than 80 x 25 asks to be enlarged; back at 80 x 25 the screen returns.
e2e_tmux resize-window -t "$E2E_SESSION" -x 60 -y 20
e2e_wait_for "PLEASE ENLARGE THE WINDOW"
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_wait_for "KESTO'S FANTASY BASBALL LEAGUE"

e2e_keys Enter
e2e_wait_for "ENTER SELECTION NUMBER:"
shell=$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_pid}')
pid=$(pgrep -P "$shell" -x league)
[ -n "$pid" ] || e2e_fail "the program is not running"
kill -TERM "$pid"
for ((i = 0; i < 100; i++)); do
  [ -f "$E2E_STATUS" ] && break
  sleep 0.05
done
[ "$(cat "$E2E_STATUS" 2>/dev/null)" = 143 ] || e2e_fail "SIGTERM did not end the program cleanly"
[ ! -e "$E2E_DIR/OWNERMAS" ] || e2e_fail "no file should have been written"
echo PASS
