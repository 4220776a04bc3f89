#!/usr/bin/env bash
# Prints the owner totals through the print menu with no printer configured: the report is
# appended to PRINTER.TXT in the league's folder.
source "$(dirname "$0")/lib.sh"

printf '%s\r\n' '1,"SMITH","555-1234","SLUGGERS",12' '2,"JONES","555-9999","BOMBERS",-3' \
  '0,"","","",0' >"$E2E_DIR/OWNERMAS"
printf '%s\r\n' '1,"R","AARON","ATLANTA BRAVES"' '1,2,3,4' '5,6,7' \
  '0,"","","",0,0,0,0,0,0,0' >"$E2E_DIR/TMPLAYER"
masters=$(cksum "$E2E_DIR/OWNERMAS" "$E2E_DIR/TMPLAYER")

e2e_start "$1" LEAGUE_PRINTER=
e2e_wait_for "PRESS ANY KEY TO CONTINUE"
e2e_keys Space
e2e_wait_for "ENTER SELECTION NUMBER:"
e2e_answer "7"
e2e_wait_for "PRINT MENU"
e2e_expect_row 2 "                     PRINT MENU"
e2e_expect_row 7 "         4. PRINT OWNER TOTALS (PRINTER)"
e2e_expect_row 15 "         ENTER SELECTION NUMBER:"
e2e_answer "4"
e2e_wait_for "MAIN MENU"
e2e_expect_row 2 "          MAIN MENU"
e2e_answer "9"
e2e_finish

line() { printf '%s\r\n' "$1"; }
expected=$(
  line ""
  line "$(printf '%33s' '')OWNER TOTALS"
  line ""
  line "OWN"
  line "  #  OWNER NAME          FANTASY TEAM NAME   TEAM TOTALS"
  line "$(printf '%078d' 0 | tr 0 -)"
  line "  1  SMITH               SLUGGERS                  12 "
  line "  2  JONES               BOMBERS                    3-"
  line ""
  printf x
)
e2e_expect_file PRINTER.TXT "${expected%x}"
[ "$(cksum "$E2E_DIR/OWNERMAS" "$E2E_DIR/TMPLAYER")" = "$masters" ] ||
  e2e_fail "a report changed a master file"
echo "PASS: owner totals on PRINTER.TXT"
