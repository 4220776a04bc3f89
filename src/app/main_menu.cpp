#include "app/main_menu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "app/error_screen.h"
#include "app/version.h"
#include "menu/new_year.h"
#include "owners/owner_entry.h"
#include "owners/owner_update.h"
#include "owners/phone_list.h"
#include "players/player_entry.h"
#include "players/player_update.h"
#include "reports/print_menu.h"
#include "stats/stats_entry.h"

namespace league {
namespace {

struct WelcomeLine {
  int row;
  int column;
  std::string_view text;
};

constexpr std::string_view kVersionWord = "VERSION ";
constexpr auto kVersionLineCharacters = [] {
  std::array<char, kVersionWord.size() + kProgramVersion.size()> line{};
  std::ranges::copy(kVersionWord, line.begin());
  std::ranges::copy(kProgramVersion, line.begin() + kVersionWord.size());
  return line;
}();
constexpr std::string_view kVersionLine(kVersionLineCharacters.data(),
                                        kVersionLineCharacters.size());

// The publisher block (rows 12 to 16) and the notice line (row 19) are left empty.
constexpr WelcomeLine kWelcome[] = {
    {7, 35, "WELCOME TO "},
    {8, 25, "KESTO'S FANTASY BASBALL LEAGUE"},
    {11, 25, "KESTO'S FANTASY SPORTS LEAGUES"},
    {20, 32, kVersionLine},
    {22, 28, "PRESS ANY KEY TO CONTINUE"},
};

constexpr std::string_view kMainMenuTitle = " MAIN MENU";
constexpr std::array<std::string_view, 9> kMenuLines = {
    "1. NEW YEAR",
    "2. INPUT TEAM OWNERS",
    "3. INPUT TEAM PLAYERS",
    "4. UPDATE OWNER FILE",
    "5. UPDATE PLAYER FILE",
    "6. ENTER PLAYERS GAME STATS",
    "7. PRINT PLAYERS TOTALS  <MENU>",
    "8.  PRINT OWNERS NAMES AND TELEPHONE NUMBERS (SCREEN ONLY) ",
    "9.  END  ",
};
constexpr std::string_view kNumbersOnly = "NUMBERS 1 TO 9 ONLY";
constexpr std::string_view kSelectionPrompt = "ENTER SELECTION NUMBER: ";

// Each item with the name of the commit its saves make.
struct MenuItem {
  MenuFunction function;
  CommitName (*commit)();
};
constexpr std::array<MenuItem, 8> kItems = {{
    {newYear, [] { return CommitName::newYear(); }},                        // 1
    {enterOwners, [] { return CommitName::menuItem("owner entry"); }},      // 2
    {enterPlayers, [] { return CommitName::menuItem("player entry"); }},    // 3
    {updateOwners, [] { return CommitName::menuItem("owner update"); }},    // 4
    {updatePlayers, [] { return CommitName::menuItem("player update"); }},  // 5
    {enterGameStats, [] { return CommitName::statsRun(); }},                // 6: named at its date
    {runPrintMenu, [] { return CommitName::menuItem("daily report"); }},  // 7: the one that writes
    {showOwnerPhoneList, [] { return CommitName::menuItem("phone list"); }},  // 8: writes nothing
}};

void drawMenu(Console& con, bool rejected) {
  con.clearScreen();
  con.setColours(kYellow, kBlue);
  con.writeAt(2, 10, kMainMenuTitle);
  con.endLine();
  for (int item = 1; item <= 9; ++item) {
    con.writeAt(item + 3, 10, kMenuLines[item - 1]);
    con.endLine();
  }
  if (rejected) {
    con.writeAt(16, 10, kNumbersOnly);
    con.endLine();
  }
}

// What the error trap does with an error a menu function raised: its saves are dropped, every
// channel is closed unsaved, its printout abandoned, and the error's screen shown.
void trapError(Session& s, int errorNumber) {
  s.commits().drop();
  s.channels.closeAll();
  s.printer.abandonJob();
  showErrorScreen(s.console, errorNumber);
}

// One menu function under the error trap, its saves one commit.
void runItem(Session& s, const MenuItem& item) {
  try {
    s.commits().begin(item.commit());
    item.function(s);
    s.commits().end();
    s.printer.endJob();
  } catch (const LeagueError& e) {
    trapError(s, e.number);
  } catch (const InputClosed&) {
    // The program is ending (a stop signal, the terminal gone): no error of the function.
    throw;
  } catch (const std::bad_alloc&) {
    trapError(s, kErrOutOfMemory);
  } catch (...) {
    trapError(s, kErrInternal);
  }
}

}  // namespace

void showWelcome(Console& con) {
  con.clearScreen();
  con.setColours(kYellow, kBlue);
  for (const WelcomeLine& line : kWelcome) {
    con.writeAt(line.row, line.column, line.text);
    con.endLine();
  }
  con.waitKey();
}

void runMainMenu(Session& s) {
  Console& con = s.console;
  bool rejected = false;
  for (;;) {
    drawMenu(con, rejected);
    con.setColours(kLightRed, kBlue);
    con.moveCursor(14, 10);
    con.hideCursor();
    con.setCursorShape(1, 25);
    float selection = con.askNumber(kSelectionPrompt, kPlainQuestion);
    con.setColours(kYellow, kBlue);
    rejected = !(selection >= 1 && selection <= 9);
    if (rejected) continue;
    // A selection halfway between two items goes to the even one.
    int item = static_cast<int>(std::nearbyint(selection));
    if (item == 9) {
      endProgram(s);
      return;
    }
    runItem(s, kItems[item - 1]);
  }
}

void endProgram(Session& s) {
  s.console.clearScreen();
  s.channels.closeAll();
}

}  // namespace league
