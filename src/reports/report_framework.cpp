/*
 * Gives the reports their line output, their pauses and their checked loads.
 */
#include "reports/report_framework.h"

#include "menu/master_files.h"
#include "menu/message_screens.h"

namespace league {
namespace {

constexpr std::string_view kHitAnyKey = "HIT ANY KEY TO CONTINUE ";
constexpr std::string_view kPressAnyKey = "PRESS ANY KEY TO CONTINUE";

constexpr int kNoOwnersOption = 2;
constexpr int kNoPlayersOption = 3;

}  // namespace

// The result keeps a reference to the session's console or printer, so the session must outlive
// it.
std::unique_ptr<ReportLines> linesFor(Session& s, Destination to) {
  if (to == Destination::kScreen) return std::make_unique<ScreenLines>(s.console);
  return std::make_unique<PrinterLines>(s.printer);
}

void showPagePrompt(Console& con) {
  // The row is fixed, so a page's lines must end above row 23.
  con.moveCursor(23, 5);
  con.tabTo(10);
  con.writeText(kHitAnyKey);
  con.endLine();
  con.waitKey();
}

void showEndPrompt(Console& con) {
  con.endLine();
  con.tabTo(10);
  con.writeText(kPressAnyKey);
  con.endLine();
  con.waitKey();
}

std::optional<int> loadPlayersForReport(Session& s) {
  int n = loadPlayers(s);
  // A zero number in slot 1 marks an empty file, whatever the count; on nullopt the caller only
  // has to return.
  if (s.players[1].ownerNumber == 0) {
    showNoRecords(s, kNoPlayersOption);
    return std::nullopt;
  }
  return n;
}

std::optional<int> loadOwnersForReport(Session& s) {
  int n = loadOwners(s);
  if (s.owners[1].teamNumber == 0) {
    showNoRecords(s, kNoOwnersOption);
    return std::nullopt;
  }
  return n;
}

}  // namespace league
