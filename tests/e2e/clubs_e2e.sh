#!/usr/bin/env bash
# A league given today's clubs by the built program: its 1990 roster renamed by `league teams
# --today`, the player entry showing the thirty clubs in three columns beside the form on the
# real terminal, refusing club 31 and storing club 27, a change of list refused while the
# program runs, and the league brought back as it was by restore.
source "$(dirname "$0")/lib.sh"
league=$1

owners=$'1,"ABLE","555-1111","ACES",0\r\n0,"","","",0\r\n'
players=$'1,"R","JONES","MONTREAL EXPOS"\r\n0,0,0,0,0\r\n0,0\r\n'\
$'1,"R","SMITH","CHICAGO CUBS"\r\n0,0,0,0,0\r\n0,0\r\n'\
$'0,"","","",0,0,0,0,0,0,0\r\n'
printf '%s' "$owners" >"$E2E_DIR/OWNERMAS"
printf '%s' "$players" >"$E2E_DIR/TMPLAYER"

run() { "$league" -C "$E2E_DIR" "$@" >"$E2E_DIR/.out" 2>"$E2E_DIR/.err"; }

run teams --today || e2e_fail "teams --today: $(cat "$E2E_DIR/.err")"
grep -qx 'renamed JONES (owner 1): "MONTREAL EXPOS" to "WASH. NATIONALS"' "$E2E_DIR/.out" ||
  e2e_fail "no rename: $(cat "$E2E_DIR/.out")"
e2e_expect_file TMPLAYER $'1,"R","SMITH","CHICAGO CUBS"\r\n0,0,0,0,0\r\n0,0\r\n'\
$'1,"R","JONES","WASH. NATIONALS"\r\n0,0,0,0,0\r\n0,0\r\n'\
$'0,"","","",0,0,0,0,0,0,0\r\n'
run teams || e2e_fail "teams: $(cat "$E2E_DIR/.err")"
[ "$(head -1 "$E2E_DIR/.out")" = "today's list, 30 clubs:" ] || e2e_fail "$(cat "$E2E_DIR/.out")"

e2e_start "$league"
e2e_past_welcome
# While the program runs, a change of list is refused and changes nothing.
if run teams --1990; then e2e_fail "a change of list beside the running program"; fi
grep -q "already running in this folder" "$E2E_DIR/.err" || e2e_fail "$(cat "$E2E_DIR/.err")"
[ -e "$E2E_DIR/CLUBLIST" ] || e2e_fail "CLUBLIST removed beside the running program"

e2e_answer 3
e2e_wait_for "ENTER TEAM OWNER NUMBER:"
e2e_expect_row 1 "                1 ARIZ. DIAMONDBACKS  2 ATHLETICS           3 ATLANTA BRAVES"
e2e_expect_row 5 "RECORD #  3    13 KANSAS CITY ROYALS 14 L.A. ANGELS        15 L.A. DODGERS"
e2e_expect_row 10 "               28 TEXAS RANGERS      29 TORONTO BLUE JAYS  30 WASH. NATIONALS"
e2e_answer 1
e2e_wait_for "ENTER POSITION (P,R,I):"
e2e_answer R
e2e_wait_for "ENTER PLAYER NAME :"
e2e_answer CAMINERO
e2e_wait_for "ENTER PLAYER TEAM NUMBER:"
e2e_answer 31
e2e_answer 27
e2e_wait_for "TEAM NAME IS :TAMPA BAY RAYS"
e2e_wait_for "DO YOU WANT TO ENTER MORE  (Y/N)?"
e2e_answer N
e2e_wait_for "ENTER SELECTION NUMBER:"
e2e_answer 9
e2e_finish >/dev/null

e2e_expect_file TMPLAYER $'1,"R","SMITH","CHICAGO CUBS"\r\n0,0,0,0,0\r\n0,0\r\n'\
$'1,"R","CAMINERO","TAMPA BAY RAYS"\r\n0,0,0,0,0\r\n0,0\r\n'\
$'1,"R","JONES","WASH. NATIONALS"\r\n0,0,0,0,0\r\n0,0\r\n'\
$'0,"","","",0,0,0,0,0,0,0\r\n'

# Back before the change of list, to the league as first found: the 1990 league as it was.
run restore 1 || e2e_fail "restore: $(cat "$E2E_DIR/.err")"
e2e_expect_file TMPLAYER "$players"
[ ! -e "$E2E_DIR/CLUBLIST" ] || e2e_fail "CLUBLIST left after the undo of the change of list"
echo "PASS"
