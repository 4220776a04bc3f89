#include "reports/owners_and_players.h"

#include <string>

#include "owners/phone_list.h"

namespace league {
namespace {

constexpr std::string_view kTitle = "OWNERS AND PLAYERS";
constexpr std::string_view kOwnrHeading = "OWNR";
constexpr std::string_view kNumberHeading = "#";
constexpr std::string_view kNameHeading = "OWNER NAME";
constexpr std::string_view kTeamHeading = "FANTASY TEAM NAME";
const std::string kOwnerRule(55, '-');
constexpr std::string_view kRosterHeading = " # CD PLAYER NAME        TEAM NAME           ";
const std::string kRosterRule(45, '-');

// The printer's counter: an owner block with the blank lines around it takes 13, each roster
// line one more; a page ends after the owner that brings it to 44.
constexpr int kOwnerBlockAmount = 13;
constexpr int kPageLimit = 44;
constexpr int kPageEnd = 67;

// Number, name and fantasy team of the owner in position k, then the roster's heading; the
// roster lines follow.
void ownerBlock(ReportLines& out, const OwnerRecord& owner) {
  out.line(kOwnrHeading);
  out.tab(3);
  out.text(kNumberHeading);
  out.tab(6);
  out.text(kNameHeading);
  out.tab(26);
  out.text(kTeamHeading);
  out.endLine();
  out.line(kOwnerRule);
  out.templateLine(kOwnerLineTemplate, owner.teamNumber, owner.ownerName, owner.teamName);
  out.endLine();
  out.line(kOwnrHeading);
  out.line(kRosterHeading);
  out.line(kRosterRule);
}

// The roster of the owner in position k; the number of lines written.
int rosterLines(ReportLines& out, const PlayerTable& players, int playerCount, int k) {
  int lines = 0;
  for (int slot = 1; slot <= playerCount; ++slot) {
    const PlayerRecord& p = players[slot];
    if (p.ownerNumber != static_cast<float>(k)) continue;
    out.templateLine(kRosterLineTemplate, p.ownerNumber, p.positionCode, p.playerName, p.mlbTeam);
    ++lines;
  }
  return lines;
}

// One owner to a screen, a key between owners; a long roster scrolls and is not paged.
void showOnScreen(Session& s, int ownerCount, int playerCount) {
  Console& con = s.console;
  ScreenLines out(con);
  for (int k = 1; k <= ownerCount; ++k) {
    con.clearScreen();
    con.moveCursor(1, 1);
    con.endLine();
    con.tabTo(31);
    con.writeText(kTitle);
    con.endLine();
    ownerBlock(out, s.owners[k]);
    rosterLines(out, s.players, playerCount, k);
    showEndPrompt(con);
  }
}

// The owners one after another under one title; only the counter ends pages.
void printOnPrinter(Session& s, int ownerCount, int playerCount) {
  Console& con = s.console;
  PrinterLines out(s.printer);
  // The printing notice, with the printer's first two line ends sent in the middle of it.
  con.clearScreen();
  con.moveCursor(10, 1);
  // The cleared screen is up while the line ends go out to a printer that may be slow.
  con.refresh();
  out.endLine();
  out.endLine();
  con.tabTo(35);
  con.writeText(kPrintingNotice);
  con.endLine();
  con.refresh();
  out.tab(31);
  out.line(kTitle);

  int counter = 0;
  for (int k = 1; k <= ownerCount; ++k) {
    out.endLine();
    out.endLine();
    ownerBlock(out, s.owners[k]);
    counter += kOwnerBlockAmount;
    counter += rosterLines(out, s.players, playerCount, k);
    out.endLine();
    out.endLine();
    if (counter >= kPageLimit) {
      for (int feed = kPageEnd - counter; feed > 0; --feed) out.endLine();
      counter = 0;
      out.endLine();
    }
  }
}

}  // namespace

void reportOwnersAndPlayers(Session& s, Destination to) {
  const bool screen = to == Destination::kScreen;
  showProgress(s.console, screen ? kReadingFiles : kReadingFilesAndSorting);
  std::optional<int> owners = loadOwnersForReport(s);
  if (!owners) return;
  std::optional<int> players = loadPlayersForReport(s);
  if (!players) return;
  if (screen) {
    showOnScreen(s, *owners, *players);
  } else {
    printOnPrinter(s, *owners, *players);
  }
}

}  // namespace league
