#!/usr/bin/env bash
# One program at a time in a folder. While a program works in a folder, a second one started
# there (by its own path or by a symbolic link to it) says so in one line and ends with a
# non-zero status, touching nothing: no file created, changed or removed, not even the stale
# temporaries a start-up would clear. The lock is on the folder itself: no lock file is made, and
# taking every file out of the folder does not let a second program in. A program in another
# folder runs at the same time, and once the first has ended a new one starts in its folder.
source "$(dirname "$0")/lib.sh"
program=$1

scratch=$(mktemp -d "${TMPDIR:-/tmp}/league-e2e-scratch.XXXXXX")
other_dir=$(mktemp -d "${TMPDIR:-/tmp}/league-e2e-other.XXXXXX")
first_dir=$E2E_DIR
trap 'E2E_DIR=$first_dir; e2e_cleanup; rm -rf "$scratch" "$other_dir"' EXIT

# The tmux session and folder the e2e_ helpers work on.
use_session() {
  E2E_SESSION=$1
  E2E_DIR=$2
  E2E_STATUS="$E2E_DIR/.exit-status"
}

# Every entry of the folder with its type, size, mode, modification time and contents.
folder_state() {
  (cd "$1" && find . -mindepth 1 -printf '%p %y %s %m %T@\n' | sort &&
    find . -type f -print0 | sort -z | xargs -0 -r sha256sum)
}

# Runs a second program in the folder, without a terminal, and checks that it refuses in one
# line and leaves the folder exactly as it was.
expect_refused() {
  local folder=$1 before after status
  before=$(folder_state "$first_dir")
  (cd "$folder" && exec timeout 20 "$program" </dev/null >"$scratch/out" 2>"$scratch/err")
  status=$?
  [ "$status" != 0 ] || e2e_fail "a second program in $folder ended with status 0"
  [ "$status" != 124 ] || e2e_fail "a second program in $folder did not end by itself"
  local lines
  lines=$(cat "$scratch/out" "$scratch/err" | wc -l)
  [ "$lines" = 1 ] || {
    cat "$scratch/out" "$scratch/err" >&2
    e2e_fail "a second program in $folder said $lines lines, not one"
  }
  grep -qi "already running" "$scratch/err" ||
    e2e_fail "a second program in $folder did not say why it ended: $(cat "$scratch/err")"
  after=$(folder_state "$first_dir")
  [ "$before" = "$after" ] || {
    diff <(echo "$before") <(echo "$after") >&2
    e2e_fail "a second program in $folder changed the folder"
  }
}

# The first program, with a season started.
use_session first "$first_dir"
e2e_start "$program"
e2e_past_welcome
e2e_new_year
[ ! -e "$first_dir/LEAGUE.LCK" ] || e2e_fail "the first program made a lock file"

# Temporaries as a killed program would leave them; the first program has already started, so
# only a second start-up could remove them.
printf 'HALF' >"$first_dir/OWNERMAS.tmp"
printf 'HALF' >"$first_dir/TMPLAYER.tmp"
printf 'HALF' >"$first_dir/TMSTATS.TMP.tmp"
printf 'PAPER\r\n' >"$first_dir/PRINTER.TXT"

expect_refused "$first_dir"
ln -s "$first_dir" "$scratch/link"
expect_refused "$scratch/link"
expect_refused "$first_dir/."

# Every file taken out of the folder (the e2e helpers' own status file aside): still refused.
mkdir "$scratch/away"
find "$first_dir" -mindepth 1 -maxdepth 1 ! -name .exit-status -exec mv {} "$scratch/away/" \;
[ -z "$(find "$first_dir" -mindepth 1 ! -name .exit-status)" ] || e2e_fail "files left to take away"
expect_refused "$first_dir"
find "$scratch/away" -mindepth 1 -maxdepth 1 -exec mv {} "$first_dir/" \;

# On a terminal too: its one line stays readable on the screen, and the folder is untouched.
before=$(folder_state "$first_dir")
use_session second "$first_dir"
E2E_STATUS="$scratch/second-status"
e2e_start "$program"
for ((i = 0; i < 100; i++)); do
  [ -f "$E2E_STATUS" ] && break
  sleep 0.05
done
status=$(cat "$E2E_STATUS" 2>/dev/null)
[ -n "$status" ] && [ "$status" != 0 ] ||
  e2e_fail "a second program on a terminal ended with status '$status', not an error status"
e2e_wait_for "already running"
[ "$(e2e_screen | grep -c .)" = 1 ] ||
  e2e_fail "a second program on a terminal said more than one line"
[ "$before" = "$(folder_state "$first_dir")" ] ||
  e2e_fail "a second program on a terminal changed the folder"

# Meanwhile a program in another folder starts and works.
use_session other "$other_dir"
e2e_start "$program"
e2e_past_welcome
e2e_answer 1
e2e_wait_for "ARE YOU SURE YOU WANT A NEW YEAR (Y/N)"
e2e_answer Y
e2e_wait_for "PRESS ENTER TO CONTINUE"
e2e_expect_file OWNERMAS $'0,"","","",0\r\n'
e2e_keys Enter
e2e_wait_for "ENTER SELECTION NUMBER:"
e2e_answer 9
e2e_finish >/dev/null

# The first program has not noticed any of it, and ends as usual.
use_session first "$first_dir"
e2e_expect_row 2 "          MAIN MENU"
e2e_answer 8
e2e_wait_for "THERE ARE NO RECORDS"
e2e_keys Enter
e2e_wait_for "ENTER SELECTION NUMBER:"
e2e_answer 9
e2e_finish >/dev/null

# With the first program gone, a new one starts in its folder and clears the temporaries.
rm -f "$E2E_STATUS"
use_session again "$first_dir"
e2e_start "$program"
e2e_wait_for "PRESS ANY KEY TO CONTINUE"
for name in OWNERMAS.tmp TMPLAYER.tmp TMSTATS.TMP.tmp; do
  [ ! -e "$first_dir/$name" ] || e2e_fail "$name was left after a new start-up"
done
e2e_keys Enter
e2e_wait_for "ENTER SELECTION NUMBER:"
e2e_answer 9
e2e_finish
