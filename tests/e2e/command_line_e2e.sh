#!/usr/bin/env bash
# The built program's command line: --help and --version work without a terminal, a wrong
# line is a usage error that touches nothing, and -C runs the console program in its folder.
source "$(dirname "$0")/lib.sh"
program=$1
out="$E2E_TMUX_DIR/out"
err="$E2E_TMUX_DIR/err"

# Runs the program here with no terminal and the given arguments; sets $status.
run() {
  (cd "$E2E_DIR" && exec timeout 20 "$program" "$@" </dev/null >"$out" 2>"$err")
  status=$?
}

expect_untouched() {
  [ -z "$(ls -A "$E2E_DIR")" ] || e2e_fail "the folder holds $(ls -A "$E2E_DIR") after: $*"
}

for help in --help -h; do
  run "$help"
  [ "$status" = 0 ] || e2e_fail "$help ended with status $status: $(cat "$err")"
  head -n 1 "$out" | grep -q '^usage: league' || e2e_fail "$help printed no usage"
  for text in LEAGUE_PRINTER OWNERMAS TMPLAYER TMSTATS.TMP DAILYTOT.TMP LEAGUE.DB "-C DIR"; do
    grep -qF -- "$text" "$out" || e2e_fail "$help says nothing of $text"
  done
  [ ! -s "$err" ] || e2e_fail "$help wrote to stderr: $(cat "$err")"
  expect_untouched "$help"
done

run --version
[ "$status" = 0 ] && [ "$(cat "$out")" = "league 2.01" ] ||
  e2e_fail "--version gave status $status and '$(cat "$out")'"
expect_untouched --version

for words in "-x" "--bogus" "nosuchcommand" "-C"; do
  # shellcheck disable=SC2086
  run $words
  [ "$status" = 2 ] || e2e_fail "'$words' ended with status $status, not 2"
  [ ! -s "$out" ] || e2e_fail "'$words' wrote to stdout"
  grep -q '^league: ' "$err" && grep -q '^usage: league' "$err" ||
    e2e_fail "'$words' gave no usage line: $(cat "$err")"
  expect_untouched "$words"
done

run -C "$E2E_DIR/missing"
[ "$status" = 1 ] && [ "$(wc -l <"$err")" = 1 ] && grep -q "^league: .*missing" "$err" ||
  e2e_fail "a missing folder gave status $status and: $(cat "$err")"
expect_untouched "-C missing"

# The console program in another folder: its files are there, none here.
league_dir="$E2E_TMUX_DIR/league folder"
mkdir "$league_dir"
E2E_ARGS=(--folder "$league_dir")
e2e_start "$program"
e2e_past_welcome
e2e_new_year
[ -f "$league_dir/OWNERMAS" ] ||
  e2e_fail "the program did not work in the folder of --folder"
[ ! -e "$E2E_DIR/OWNERMAS" ] ||
  e2e_fail "the program worked in the folder it was started in"
e2e_answer 9
e2e_finish
