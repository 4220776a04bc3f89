#!/usr/bin/env bash
# On a terminal that cannot move its cursor (TERM=dumb, TERM unset, a TERM the system does not
# know) the program says so in one line that names TERM and the usual remedy, ends with status
# 1, and has touched nothing in the folder: not even its lock file.
source "$(dirname "$0")/lib.sh"
program=$1

for term in dumb unset no-such-terminal; do
  rm -f "$E2E_STATUS"
  e2e_tmux kill-session -t "$E2E_SESSION" 2>/dev/null
  if [ "$term" = unset ]; then setting="-u TERM"; else setting="TERM=$term"; fi
  e2e_tmux -f /dev/null new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
    "cd $(printf '%q' "$E2E_DIR") && env $setting $(printf '%q' "$program") 2>&1; echo \$? > $(printf '%q' "$E2E_STATUS"); sleep 30"
  for ((i = 0; i < 100; i++)); do
    [ -f "$E2E_STATUS" ] && break
    sleep 0.05
  done
  [ "$(cat "$E2E_STATUS" 2>/dev/null)" = 1 ] ||
    e2e_fail "TERM $term: status '$(cat "$E2E_STATUS" 2>/dev/null)', not 1"
  e2e_wait_for "TERM=xterm-256color"
  [ "$(e2e_screen | grep -c .)" = 1 ] || e2e_fail "TERM $term: more than one line"
  if [ "$term" = unset ]; then
    e2e_wait_for "TERM is not set"
  else
    e2e_wait_for "TERM=$term"
  fi
  [ "$(ls -A "$E2E_DIR")" = .exit-status ] ||
    e2e_fail "TERM $term: the folder holds $(ls -A "$E2E_DIR")"
done
echo PASS
