#!/usr/bin/env bash
# Corrections through the menu: an owner's name replaced, then a batter turned into a
# pitching staff whose new total is shown before the screen moves on; both files are then
# checked byte for byte.
source "$(dirname "$0")/lib.sh"

printf '1,"SMITH","555-1212","SLUGGERS",12\r\n2,"JONES","555-3434","BOMBERS",7\r\n0,"","","",0\r\n' \
  >"$E2E_DIR/OWNERMAS"
printf '2,"R","ADAMS","ATLANTA BRAVES"\r\n1,2,3,4\r\n5,6,7\r\n1,"R","BAKER","SEATTLE MARINERS"\r\n1,1,1,1\r\n0,4,16\r\n0,"","","",0,0,0,0,0,0,0\r\n' \
  >"$E2E_DIR/TMPLAYER"

e2e_start "$1"
e2e_past_welcome

e2e_answer 4
e2e_wait_for "FANTASY TEAM NUMBER TO SEARCH FOR"
e2e_answer 3
e2e_wait_for "NO RECORD FOUND"
e2e_answer 2
e2e_wait_for "NUMBER TO CHANGE 1 TO 4 :"
e2e_expect_row 6 "    1 CHANGE OWNER NAME    JONES"
e2e_answer 1
e2e_wait_for "ENTER NEW OWNER NAME :"
e2e_answer '"JONES, BOB"'
e2e_wait_for "1 CHANGE OWNER NAME    JONES, BOB"
e2e_answer 4
e2e_wait_for "ENTER SELECTION NUMBER:"
e2e_expect_file OWNERMAS $'1,"SMITH","555-1212","SLUGGERS",12\r\n2,"JONES, BOB","555-3434","BOMBERS",7\r\n0,"","","",0\r\n'

e2e_answer 5
e2e_wait_for "<ENTER> TO SELECT PLAYER"
e2e_expect_row 8 "      2            R          ADAMS                ATLANTA BRAVES"
e2e_answer ""
e2e_wait_for "NUMBER TO CHANGE 1 TO 5 :"
e2e_answer 2
e2e_answer P
e2e_wait_for " HITS    RUNS     BB     SO          TOTALS"
for total in 3 2 1 4; do e2e_answer "$total"; done
# The total stays up for a moment, then the change screen comes back without it.
e2e_wait_for "   3       2       1      4            18" 20
e2e_wait_for "3 CHANGE PLAYER NAME  PITCHING STAFF"
e2e_answer 5
e2e_wait_for "DO YOU WANT TO CHANGE MORE  (Y/N)?"
e2e_answer N
e2e_wait_for "ENTER SELECTION NUMBER:"
e2e_expect_file TMPLAYER $'2,"P","PITCHING STAFF","ATLANTA BRAVES"\r\n2,3,0,0\r\n1,4,18\r\n1,"R","BAKER","SEATTLE MARINERS"\r\n1,1,1,1\r\n0,4,16\r\n0,"","","",0,0,0,0,0,0,0\r\n'

e2e_answer 9
e2e_finish
