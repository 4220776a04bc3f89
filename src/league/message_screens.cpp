/*
 * Draws full-screen messages on the console and, behind one of them, sorts and saves the players.
 * The file-full and no-records screens hold the user until an answer or a key comes. The progress
 * and printing notices refresh and return, so the caller's work can run while they show.
 */
#include "league/message_screens.h"

#include <string>

#include "league/gap_exchange_sort.h"
#include "league/master_files.h"

namespace league {
namespace {

constexpr std::string_view kFileFull = "FILE FULL UPDATE FILE ONLY";
constexpr std::string_view kPressEnter = "PRESS ENTER TO CONTINUE ";
constexpr std::string_view kNoRecords = "THERE ARE NO RECORDS";
constexpr std::string_view kStatsFirst = "YOU HAVE TO ENTER PLAYER STATS FIRST";
constexpr std::string_view kHitAnyKey = "HIT ANY KEY TO RETURN TO MAIN MENU ";
constexpr std::string_view kSorting = "SORTING BY TEAM AND WRITING TO FILES";

}  // namespace

void showFileFull(Session& s) {
  Console& con = s.console;
  con.clearScreen();
  con.writeAt(10, 4, kFileFull);
  con.endLine();
  // Both masters are closed before the question, so neither channel stays open while the user
  // reads.
  s.channels.close(kOwnerMaster);
  s.channels.close(kPlayerMaster);
  // A key pressed before the screen appeared must not end it.
  con.pollKey();
  con.askLine(kPressEnter);
}

void showNoRecords(Session& s, int option) {
  Console& con = s.console;
  con.clearScreen();
  con.writeAt(10, 10, kNoRecords);
  con.endLine();
  con.tabTo(10);
  con.writeText("PLEASE USE OPTION " + std::to_string(option) + " IN MAIN MENU");
  con.endLine();
  // Option 6 alone gets this extra line; any other number shows just the advice above.
  if (option == 6) {
    con.tabTo(8);
    con.writeText(kStatsFirst);
    con.endLine();
  }
  con.tabTo(10);
  con.writeText(kHitAnyKey);
  con.endLine();
  con.waitKey();
}

void showProgress(Console& con, std::string_view text) {
  con.clearScreen();
  con.writeAt(10, 25, text);
  con.refresh();
}

void showPrintingNotice(Console& con) {
  con.clearScreen();
  con.moveCursor(10, 1);
  con.tabTo(35);
  con.writeText(kPrintingNotice);
  con.endLine();
  con.refresh();
}

// Sorts the session's own player list, so the team order stays in memory after the save. The sort
// must come first for the files to take that order, and the same n goes to both steps.
void sortAndSavePlayers(Session& s, int n, Split split) {
  Console& con = s.console;
  con.clearScreen();
  con.writeAt(10, 10, kSorting);
  con.refresh();
  GapExchangeSort(
      s.players, n, [](const PlayerRecord& p) -> const std::string& { return p.mlbTeam; },
      Order::kAscending);
  savePlayers(s, n, split);
  con.clearScreen();
}

}  // namespace league
