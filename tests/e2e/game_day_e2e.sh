#!/usr/bin/env bash
# One short game day through main-menu item 6: two owners, three players on file; a batter
# and a pitching staff are entered, and the run ends by itself after the last player's entry.
source "$(dirname "$0")/lib.sh"

printf '%s' $'1,"ABLE","555-1111","ACES",100\r\n2,"BAKER","555-2222","BEARS",10\r\n0,"","","",0\r\n' \
  >"$E2E_DIR/OWNERMAS"
printf '%s' $'1,"P","PITCHING STAFF","ATLANTA BRAVES"\r\n10,20,0,0,5\r\n30,40\r\n'\
$'2,"R","JONES","BOSTON RED SOX"\r\n3,5,7,1,0\r\n20,50\r\n'\
$'1,"P","PITCHING STAFF","CHICAGO CUBS"\r\n0,0,0,0,0\r\n0,0\r\n'\
$'0,"","","",0,0,0,0,0,0,0\r\n' >"$E2E_DIR/TMPLAYER"

e2e_start "$1"
e2e_wait_for "PRESS ANY KEY TO CONTINUE"
e2e_keys Enter
e2e_wait_for "ENTER SELECTION NUMBER:"
e2e_answer "6"
e2e_wait_for "PLEASE ENTER DATE OF GAMES BEING ENTERED:"
e2e_answer "JUNE 5"

e2e_wait_for "<X> EXIT"
e2e_expect_row 7 "   OWNER #    PLAYER CODE     PLAYER NAME               TEAM NAME"
e2e_expect_row 8 "      1            P          PITCHING STAFF       ATLANTA BRAVES"
e2e_expect_row 10 "<N> NEXT PLAYER  <T> TEAM NEXT <P> PREVIOUS PLAYER,<ENTER> TO INPUT STATS"
# The shown player in light red (bright red), the heading in yellow (bright yellow).
colours=$(e2e_screen_colours | sed -n 8p)
[[ "$colours" == *$'\e[91m'* || "$colours" == *'91;44m'* ]] ||
  e2e_fail "row 8 is not light red: $(printf '%q' "$colours")"

e2e_answer "N"
e2e_wait_for "JONES"
e2e_expect_row 8 "      2            R          JONES                BOSTON RED SOX"
e2e_answer ""
e2e_wait_for "   AB     RUNS   HITS    RBI    HR    TOTALS"
for n in 4 1 2 3 1; do e2e_answer "$n"; done
e2e_wait_for "ENTER NEXT PLAYERS STATS (Y/N)?"
e2e_expect_row 16 "    4      1      2       3      1      31"
# The entry is kept in the journal; the data files wait for the run's commit.
[ -e "$E2E_DIR/TMSTATS.TMP" ] && e2e_fail "TMSTATS.TMP was written before the run's commit"
e2e_answer "Y"

e2e_wait_for "LAST RECORD"
e2e_expect_row 2 "                        LAST RECORD"
e2e_expect_row 8 "      1            P          PITCHING STAFF       CHICAGO CUBS"
e2e_answer ""
e2e_wait_for "PITCHING GRAND TOTALS"
for n in 3 1 2 5; do e2e_answer "$n"; done
e2e_wait_for "ANOTHER PITCHER (Y/N) ?"
e2e_expect_row 18 "   3      1        2      5            24     PITCHING GRAND TOTALS"
e2e_answer "N"

# The last player's entry ends the run: the files are written and the menu is back.
e2e_wait_for "ENTER SELECTION NUMBER:"
e2e_expect_file TMSTATS.TMP $'2,"R","JONES","BOSTON RED SOX"\r\n1,2,3,1,0,4,31\r\n'\
$'1,"P","PITCHING STAFF","CHICAGO CUBS"\r\n1,3,0,0,2,5,24\r\n'
e2e_expect_file DAILYTOT.TMP $'"JUNE 5"\r\n1,"ABLE","ACES",24\r\n2,"BAKER","BEARS",31\r\n0,"","",0\r\n'
e2e_expect_file OWNERMAS $'1,"ABLE","555-1111","ACES",124\r\n2,"BAKER","555-2222","BEARS",41\r\n'\
$'0,"","","",0\r\n'
e2e_expect_file TMPLAYER $'1,"P","PITCHING STAFF","ATLANTA BRAVES"\r\n10,20,0,0\r\n5,30,40\r\n'\
$'2,"R","JONES","BOSTON RED SOX"\r\n4,7,10,2\r\n0,24,81\r\n'\
$'1,"P","PITCHING STAFF","CHICAGO CUBS"\r\n1,3,0,0\r\n2,5,24\r\n'\
$'0,"","","",0,0,0,0,0,0,0\r\n'
for leftover in "$E2E_DIR"/*.tmp; do
  [ ! -e "$leftover" ] || e2e_fail "a temporary file was left: $leftover"
done

e2e_answer "9"
e2e_finish
