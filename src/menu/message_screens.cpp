/*
 * Draws the message screens the menu functions share and runs the two saves that show a notice.
 * The file-full and no-records screens wait for the operator; the progress notices only refresh
 * and return, so the caller's work runs while they are up. browseKeyOf turns a typed answer into a
 * move and touches no screen.
 */
#include "menu/message_screens.h"

#include <string>

#include "league/gap_exchange_sort.h"
#include "menu/master_files.h"

namespace league {
namespace {

constexpr std::string_view kFileFull = "FILE FULL UPDATE FILE ONLY";
constexpr std::string_view kPressEnter = "PRESS ENTER TO CONTINUE ";
constexpr std::string_view kNoRecords = "THERE ARE NO RECORDS";
constexpr std::string_view kStatsFirst = "YOU HAVE TO ENTER PLAYER STATS FIRST";
constexpr std::string_view kHitAnyKey = "HIT ANY KEY TO RETURN TO MAIN MENU ";
constexpr std::string_view kSorting = "SORTING BY TEAM AND WRITING TO FILES";
constexpr std::string_view kWriting = "WRITING TO FILES";

// A heading of another length does not compile. The tab stops 6, 20, 31 and 52 in showRosterLine
// are set separately and must be kept in line with it by hand.
static_assert(kRosterHeading.size() == 65);

}  // namespace

void showFileFull(Session& s) {
  Console& con = s.console;
  con.clearScreen();
  con.writeAt(10, 4, kFileFull);
  con.endLine();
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
  // Nothing here waits for a key, so the text is put on the screen now, before the caller starts
  // its work.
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

void showRosterLine(Console& con, const PlayerRecord& player) {
  con.moveCursor(8, 1);
  con.setColours(kLightRed, kBlue);
  con.tabTo(6);
  con.writeNumber(player.ownerNumber);
  con.tabTo(20);
  con.writeText(player.positionCode);
  con.tabTo(31);
  con.writeText(player.playerName);
  con.tabTo(52);
  con.writeText(player.mlbTeam);
  con.setColours(kYellow, kBlue);
  con.endLine();
}

// The whole answer is compared, so "NN" or "N " opens the player instead of moving on.
BrowseKey browseKeyOf(const std::string& answer) {
  if (answer == "N" || answer == "n") return BrowseKey::kNext;
  if (answer == "T" || answer == "t") return BrowseKey::kTeamNext;
  if (answer == "P" || answer == "p") return BrowseKey::kPrevious;
  if (answer == "X" || answer == "x") return BrowseKey::kExit;
  return BrowseKey::kOpen;
}

void saveOwnersShowingProgress(Session& s, int n) {
  Console& con = s.console;
  // Opened before the screen is cleared, so an error raised here leaves the previous screen
  // standing.
  s.channels.openForWriting(kOwnerMaster);
  con.clearScreen();
  con.writeAt(10, 10, kWriting);
  con.endLine();
  // Shown at once: the menu that follows replaces it before any key is read.
  con.refresh();
  s.channels.write(kOwnerMaster, ownerFileBytes(s.owners, n));
  s.channels.close(kOwnerMaster);
}

void sortAndSavePlayers(Session& s, int n, Split split) {
  Console& con = s.console;
  con.clearScreen();
  con.writeAt(10, 10, kSorting);
  // Refreshed before the sort, so that the notice is up during both the sort and the save.
  con.refresh();
  // The explicit return type makes the key a reference; without it the lambda would copy the team
  // name at each call.
  GapExchangeSort(
      s.players, n, [](const PlayerRecord& p) -> const std::string& { return p.mlbTeam; },
      Order::kAscending);
  savePlayers(s, n, split);
  // Reached only when the save has succeeded; if it raises an error, this function leaves the
  // notice on the screen.
  con.clearScreen();
}

}  // namespace league
