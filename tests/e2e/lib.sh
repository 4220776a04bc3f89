# Shared steps of the end-to-end tests: the built program in a tmux window of 80 x 25, in a
# fresh folder, driven by keys as an operator would.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_start "$1"                 # the program's path; starts it in $E2E_DIR
#   E2E_ARGS=(-C "$dir")          # arguments for the next e2e_start
#   e2e_wait_for "MAIN MENU"       # waits until the text is on the screen
#   e2e_keys 1 Enter               # tmux send-keys arguments
#   e2e_row 10                     # prints row 10 (1-based) of the screen
#   e2e_expect_row 10 "   TEXT"    # fails unless row 10 starts with the text
#   e2e_expect_file OWNERMAS $'0,"","","",0\r\n'
#   e2e_past_welcome               # from the welcome screen to the main menu
#   e2e_new_year                   # main-menu item 1 confirmed, back at the main menu
#   e2e_finish                     # waits for the program to end with status 0
#
# Each test has a tmux server of its own, on a socket in a temporary folder; the server and
# both folders go when the test ends, however it ends.
set -u

E2E_SESSION="league"
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/league-e2e.XXXXXX")
E2E_STATUS="$E2E_DIR/.exit-status"
# The socket's folder is apart from the league's folder, whose listing tests read, and short
# enough for a socket's name (at most 107 bytes).
E2E_TMUX_BASE=${TMPDIR:-/tmp}
[ ${#E2E_TMUX_BASE} -le 64 ] || E2E_TMUX_BASE=/tmp
E2E_TMUX_DIR=$(mktemp -d "$E2E_TMUX_BASE/league-tmux.XXXXXX")
E2E_SOCKET="$E2E_TMUX_DIR/socket"
E2E_ARGS=()

e2e_tmux() { tmux -S "$E2E_SOCKET" "$@"; }

e2e_cleanup() {
  e2e_tmux kill-server 2>/dev/null
  rm -rf "$E2E_DIR" "$E2E_TMUX_DIR"
}
trap e2e_cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  e2e_tmux capture-pane -p -t "$E2E_SESSION" >&2 2>/dev/null
  exit 1
}

# Starts the program at 80 x 25 in $E2E_DIR; extra arguments are environment settings.
e2e_start() {
  local program=$1
  shift
  local envs="" args=""
  for e in "$@"; do envs+="$(printf '%q ' "$e")"; done
  for a in ${E2E_ARGS[@]+"${E2E_ARGS[@]}"}; do args+=" $(printf '%q' "$a")"; done
  e2e_tmux -f /dev/null new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
    "cd $(printf '%q' "$E2E_DIR") && env TERM=${E2E_TERM:-xterm-256color} $envs $(printf '%q' "$program")$args; echo \$? > $(printf '%q' "$E2E_STATUS"); sleep 30"
  e2e_tmux set-option -t "$E2E_SESSION" remain-on-exit on >/dev/null
}

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }
# The screen with colour escapes, for checks of colours.
e2e_screen_colours() { e2e_tmux capture-pane -p -e -t "$E2E_SESSION"; }
e2e_row() { e2e_screen | sed -n "${1}p"; }

e2e_wait_for() {
  local text=$1 tries=${2:-100}
  for ((i = 0; i < tries; i++)); do
    e2e_screen | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  e2e_fail "timed out waiting for: $text"
}

e2e_keys() {
  e2e_tmux send-keys -t "$E2E_SESSION" "$@"
  sleep 0.1
}

# Types text literally, then Enter.
e2e_answer() {
  e2e_tmux send-keys -t "$E2E_SESSION" -l -- "$1"
  e2e_tmux send-keys -t "$E2E_SESSION" Enter
  sleep 0.1
}

e2e_past_welcome() {
  e2e_wait_for "PRESS ANY KEY TO CONTINUE"
  e2e_keys Enter
  e2e_wait_for "ENTER SELECTION NUMBER:"
}

e2e_new_year() {
  e2e_answer 1
  e2e_wait_for "ARE YOU SURE YOU WANT A NEW YEAR (Y/N)"
  e2e_answer Y
  e2e_wait_for "PRESS ENTER TO CONTINUE"
  e2e_keys Enter
  e2e_wait_for "ENTER SELECTION NUMBER:"
}

e2e_expect_row() {
  local row=$1 text=$2 got
  got=$(e2e_row "$row")
  [[ "$got" == "$text"* ]] || e2e_fail "row $row is '$got', expected it to start with '$text'"
}

e2e_expect_file() {
  local name=$1 expected=$2
  [ -f "$E2E_DIR/$name" ] || e2e_fail "$name was not written"
  cmp -s "$E2E_DIR/$name" <(printf '%s' "$expected") || {
    echo "--- $name ---" >&2
    od -c "$E2E_DIR/$name" | head -20 >&2
    e2e_fail "$name differs from what was expected"
  }
}

e2e_finish() {
  for ((i = 0; i < 100; i++)); do
    [ -f "$E2E_STATUS" ] && break
    sleep 0.05
  done
  [ -f "$E2E_STATUS" ] || e2e_fail "the program did not end"
  local status
  status=$(cat "$E2E_STATUS")
  [ "$status" = 0 ] || e2e_fail "the program ended with status $status"
  echo "PASS"
}
