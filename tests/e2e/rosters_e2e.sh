#!/usr/bin/env bash
# A season's rosters typed in through the menu: a new year, two owners, three players in an
# order that is not the teams' order; both master files are then checked byte for byte.
source "$(dirname "$0")/lib.sh"

e2e_start "$1"
e2e_past_welcome
e2e_new_year

# Owners: the first name typed without quotes stops at its comma, the second keeps it.
e2e_answer 2
e2e_wait_for "ENTER OWNER NAME:"
e2e_expect_row 5 "   THIS IS FANTASY TEAM NUMBER:  1"
e2e_answer "SMITH, JOHN"
e2e_wait_for "ENTER OWNER TELEPHONE #:"
e2e_answer "555-1212"
e2e_wait_for "ENTER FANTASY TEAM NAME:"
e2e_answer "SLUGGERS"
e2e_wait_for "DO YOU WANT TO ENTER MORE  (Y/N)"
e2e_answer Y
e2e_wait_for "THIS IS FANTASY TEAM NUMBER:  2"
e2e_expect_row 6 "   ENTER OWNER NAME:"
e2e_answer '"JONES, BOB"'
e2e_answer "555-3434"
e2e_answer "THE BOMBERS"
e2e_wait_for "DO YOU WANT TO ENTER MORE  (Y/N)"
e2e_answer N
e2e_wait_for "ENTER SELECTION NUMBER:"
e2e_expect_file OWNERMAS $'1,"SMITH","555-1212","SLUGGERS",0\r\n2,"JONES, BOB","555-3434","THE BOMBERS",0\r\n0,"","","",0\r\n'

# Players: a batter, a pitching staff and a batter whose team number is a half.
e2e_answer 3
e2e_wait_for "ENTER TEAM OWNER NUMBER:"
e2e_expect_row 1 "                                   1  ATLANTA BRAVES      2  BALTIMORE ORIOLES"
e2e_expect_row 13 "                                   25  TEXAS RANGERS      26  TORONTO BLUE JAYS"
e2e_expect_row 5 "RECORD #  1 "
e2e_answer 2
e2e_wait_for "ENTER POSITION (P,R,I):"
e2e_answer R
e2e_wait_for "ENTER PLAYER NAME :"
e2e_answer '"JONES, BOB"'
e2e_wait_for "ENTER PLAYER TEAM NUMBER:"
e2e_answer 24
e2e_wait_for "TEAM NAME IS :SEATTLE MARINERS"
e2e_wait_for "DO YOU WANT TO ENTER MORE  (Y/N)?"
e2e_answer Y
e2e_wait_for "RECORD #  2 "
e2e_answer 1
e2e_wait_for "ENTER POSITION (P,R,I):"
e2e_answer p
e2e_wait_for "PLAYER NAME IS : PITCHING STAFF"
e2e_answer 21
e2e_wait_for "TEAM NAME IS :ST.LOUIS CARDS"
e2e_answer ""
e2e_wait_for "RECORD #  3 "
e2e_answer 2
e2e_wait_for "ENTER POSITION (P,R,I):"
e2e_answer i
e2e_wait_for "ENTER PLAYER NAME :"
e2e_answer ADAMS
e2e_wait_for "ENTER PLAYER TEAM NUMBER:"
e2e_answer 2.5
e2e_wait_for "TEAM NAME IS :BALTIMORE ORIOLES"
e2e_answer n
e2e_wait_for "ENTER SELECTION NUMBER:"
e2e_expect_file TMPLAYER $'2,"I","ADAMS","BALTIMORE ORIOLES"\r\n0,0,0,0,0\r\n0,0\r\n2,"R","JONES, BOB","SEATTLE MARINERS"\r\n0,0,0,0,0\r\n0,0\r\n1,"P","PITCHING STAFF","ST.LOUIS CARDS"\r\n0,0,0,0,0\r\n0,0\r\n0,"","","",0,0,0,0,0,0,0\r\n'
e2e_expect_file OWNERMAS $'1,"SMITH","555-1212","SLUGGERS",0\r\n2,"JONES, BOB","555-3434","THE BOMBERS",0\r\n0,"","","",0\r\n'

e2e_answer 9
e2e_finish
