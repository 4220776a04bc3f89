/*
 * Draws the print menu, asks for a number and runs the report that stands at that place in a table
 * of functions. The menu texts and the table are separate arrays tied only by position, so a
 * change to one needs the same change in the other. Item 9 has no table entry: it returns like any
 * unmatched number.
 */
#include "reports/print_menu.h"

#include <array>

#include "reports/owner_totals.h"
#include "reports/owners_and_players.h"
#include "reports/player_totals.h"
#include "reports/players_by_name.h"
#include "stats/daily_report.h"

namespace league {
namespace {

constexpr std::string_view kTitle = "  PRINT MENU";
constexpr std::array<std::string_view, 9> kMenuLines = {
    "1. PRINT PLAYER TOTALS (SCREEN) ",
    "2. PRINT PLAYER TOTALS (PRINTER) ",
    "3. PRINT TEAM OWNER TOTALS (SCREEN) ",
    "4. PRINT OWNER TOTALS (PRINTER) ",
    "5. PRINT OWNER AND PLAYER NAMES (SCREEN) ",
    "6. PRINT OWNER AND PLAYER NAMES (PRINTER) ",
    "7. PRINT DAILY PLAYER STATS (PRINTER) ",
    "8. PRINT PLAYER NAMES SORTED BY NAME (PRINTER) ",
    "9. MAIN MENU  ",
};
constexpr std::string_view kSelectionPrompt = "ENTER SELECTION NUMBER: ";

// The table's functions take only the session, so this wrapper and the five after it each fix a
// destination.
void playerTotalsOnScreen(Session& s) {
  reportPlayerTotals(s, Destination::kScreen);
}
void playerTotalsOnPrinter(Session& s) {
  reportPlayerTotals(s, Destination::kPrinter);
}
void ownerTotalsOnScreen(Session& s) {
  reportOwnerTotals(s, Destination::kScreen);
}
void ownerTotalsOnPrinter(Session& s) {
  reportOwnerTotals(s, Destination::kPrinter);
}
void rostersOnScreen(Session& s) {
  reportOwnersAndPlayers(s, Destination::kScreen);
}
void rostersOnPrinter(Session& s) {
  reportOwnersAndPlayers(s, Destination::kPrinter);
}

constexpr std::array<MenuFunction, 8> kReports = {
    playerTotalsOnScreen,   // 1
    playerTotalsOnPrinter,  // 2
    ownerTotalsOnScreen,    // 3
    ownerTotalsOnPrinter,   // 4
    rostersOnScreen,        // 5
    rostersOnPrinter,       // 6
    reportDailyStats,       // 7
    reportPlayersByName,    // 8
};

}  // namespace

// The menu is shown once: after the report, or at once for any number that is not exactly
// 1 to 8, the main menu follows.
void runPrintMenu(Session& s) {
  Console& con = s.console;
  con.clearScreen();
  con.setColours(kYellow, kBlue);
  con.writeAt(2, 20, kTitle);
  con.endLine();
  for (int item = 1; item <= 9; ++item) {
    // Items 1 to 9 land on rows 4 to 12, above the prompt on row 15.
    con.writeAt(item + 3, 10, kMenuLines[item - 1]);
    con.endLine();
  }
  con.setColours(kLightRed, kBlue);
  con.moveCursor(15, 10);
  con.hideCursor();
  con.setCursorShape(1, 25);
  float selection = con.askNumber(kSelectionPrompt, kPlainQuestion);
  // Light red is for the question alone; the report, or the caller, goes on in yellow on blue.
  con.setColours(kYellow, kBlue);

  for (int item = 1; item <= 8; ++item) {
    // The answer is compared as a float, not cut to an integer, so 2.5 runs nothing, while 3 runs
    // kReports[2], the owner totals on the screen.
    if (selection == static_cast<float>(item)) {
      kReports[item - 1](s);
      return;
    }
  }
}

}  // namespace league
