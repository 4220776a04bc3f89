#!/usr/bin/env bash
# The game day of game_day_e2e.sh brought in from a CSV file by the built program: the same
# four files as typing it, one commit in the history, taken back by undo, refused the second
# time, and a folder the console program then opens as it stands.
source "$(dirname "$0")/lib.sh"
league=$1

owners=$'1,"ABLE","555-1111","ACES",100\r\n2,"BAKER","555-2222","BEARS",10\r\n0,"","","",0\r\n'
players=$'1,"P","PITCHING STAFF","ATLANTA BRAVES"\r\n10,20,0,0,5\r\n30,40\r\n'\
$'2,"R","JONES","BOSTON RED SOX"\r\n3,5,7,1,0\r\n20,50\r\n'\
$'1,"P","PITCHING STAFF","CHICAGO CUBS"\r\n0,0,0,0,0\r\n0,0\r\n'\
$'0,"","","",0,0,0,0,0,0,0\r\n'
printf '%s' "$owners" >"$E2E_DIR/OWNERMAS"
printf '%s' "$players" >"$E2E_DIR/TMPLAYER"
# Jones and the Cubs' staff as the operator types them there; a Braves pitcher of no one.
printf '%s' $'Team,Player,Pos,AB,R,H,RBI,HR,BB,SO\r\n'\
$'boston red sox,jones,RF,4,1,2,3,1,,\r\n'\
$'CHICAGO CUBS,"Smith, A.",P,,1,3,,,2,5\r\n'\
$'MONTREAL EXPOS,NOBODY,P,,0,0,,,0,9\r\n' >"$E2E_DIR/day.csv"

run() { "$league" -C "$E2E_DIR" "$@" >"$E2E_DIR/.out" 2>"$E2E_DIR/.err"; }

run import day.csv --date "JUNE 5" --dry-run || e2e_fail "dry run: $(cat "$E2E_DIR/.err")"
grep -qx "dry run: nothing written" "$E2E_DIR/.out" || e2e_fail "no dry-run line"
e2e_expect_file OWNERMAS "$owners"
[ ! -e "$E2E_DIR/DAILYTOT.TMP" ] || e2e_fail "the dry run wrote DAILYTOT.TMP"

run import day.csv --date "JUNE 5" || e2e_fail "import: $(cat "$E2E_DIR/.err")"
grep -q "^lines: 3 read, 2 credited, 1 not rostered, " "$E2E_DIR/.out" || e2e_fail "$(cat "$E2E_DIR/.out")"
grep -qx "saved as commit 2 (stats JUNE 5)" "$E2E_DIR/.out" || e2e_fail "$(cat "$E2E_DIR/.out")"
# Byte for byte what game_day_e2e.sh leaves after typing the same day.
e2e_expect_file TMSTATS.TMP $'2,"R","JONES","BOSTON RED SOX"\r\n1,2,3,1,0,4,31\r\n'\
$'1,"P","PITCHING STAFF","CHICAGO CUBS"\r\n1,3,0,0,2,5,24\r\n'
e2e_expect_file DAILYTOT.TMP $'"JUNE 5"\r\n1,"ABLE","ACES",24\r\n2,"BAKER","BEARS",31\r\n0,"","",0\r\n'
e2e_expect_file OWNERMAS $'1,"ABLE","555-1111","ACES",124\r\n2,"BAKER","555-2222","BEARS",41\r\n'\
$'0,"","","",0\r\n'
e2e_expect_file TMPLAYER $'1,"P","PITCHING STAFF","ATLANTA BRAVES"\r\n10,20,0,0\r\n5,30,40\r\n'\
$'2,"R","JONES","BOSTON RED SOX"\r\n4,7,10,2\r\n0,24,81\r\n'\
$'1,"P","PITCHING STAFF","CHICAGO CUBS"\r\n1,3,0,0\r\n2,5,24\r\n'\
$'0,"","","",0,0,0,0,0,0,0\r\n'

if run import day.csv --date "JUNE 5"; then e2e_fail "the same day imported twice"; fi
[ "$(cat "$E2E_DIR/.err")" = 'league: the latest stats day is already "JUNE 5": importing it again would count it twice (give --again if that is meant)' ] ||
  e2e_fail "second import: $(cat "$E2E_DIR/.err")"

run history || e2e_fail "history: $(cat "$E2E_DIR/.err")"
grep -q "stats JUNE 5" "$E2E_DIR/.out" || e2e_fail "no day in the history: $(cat "$E2E_DIR/.out")"
run undo || e2e_fail "undo: $(cat "$E2E_DIR/.err")"
e2e_expect_file OWNERMAS "$owners"
e2e_expect_file TMPLAYER "$players"
[ ! -e "$E2E_DIR/DAILYTOT.TMP" ] || e2e_fail "undo left DAILYTOT.TMP"

# Undone, the day is no second import.
run import day.csv --date "JUNE 5" || e2e_fail "import after undo: $(cat "$E2E_DIR/.err")"
e2e_expect_file OWNERMAS $'1,"ABLE","555-1111","ACES",124\r\n2,"BAKER","555-2222","BEARS",41\r\n'\
$'0,"","","",0\r\n'
run history
before=$(cat "$E2E_DIR/.out")

# The console program opens the folder the import left without finding anything changed.
e2e_start "$league"
e2e_past_welcome
e2e_answer "9"
e2e_finish
run history
[ "$(cat "$E2E_DIR/.out")" = "$before" ] || e2e_fail "the console program found changes: $(cat "$E2E_DIR/.out")"
