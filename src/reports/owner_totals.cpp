/*
 * Loads the owners into the session, sorts them there by season points, highest first, and writes
 * one standings table through a ReportLines chosen for the destination. The sort must precede the
 * row loop, which prints slots in their current order; a failed load returns before any heading is
 * written.
 */
#include "reports/owner_totals.h"

#include <memory>
#include <string>

#include "league/gap_exchange_sort.h"
#include "stats/daily_report.h"

namespace league {
namespace {

constexpr std::string_view kTitle = "OWNER TOTALS";
constexpr std::string_view kScreenFirstHeading = "OWNR";
constexpr std::string_view kPrinterFirstHeading = "OWN";
constexpr std::string_view kNumberHeading = "#";
constexpr std::string_view kNameHeading = "OWNER NAME";
constexpr std::string_view kTeamHeading = "FANTASY TEAM NAME";
constexpr std::string_view kTotalsHeading = "TEAM TOTALS";
// At 78 characters the rule stays short of the printer's 80, where Printer would add a line end of
// its own.
const std::string kRule(78, '-');

}  // namespace

void reportOwnerTotals(Session& s, Destination to) {
  Console& con = s.console;
  const bool screen = to == Destination::kScreen;
  showProgress(con, kReadingFiles);
  std::optional<int> loaded = loadOwnersForReport(s);
  if (!loaded) return;
  const int n = *loaded;
  showProgress(con, kSortingOwners);
  GapExchangeSort(
      s.owners, n, [](const OwnerRecord& o) { return o.seasonPoints; }, Order::kDescending);

  if (screen) {
    con.clearScreen();
    con.moveCursor(1, 1);
  } else {
    showPrintingNotice(con);
  }
  std::unique_ptr<ReportLines> out = linesFor(s, to);
  out->endLine();
  out->tab(34);
  out->line(kTitle);
  out->endLine();
  out->line(screen ? kScreenFirstHeading : kPrinterFirstHeading);
  out->tab(screen ? 2 : 3);
  out->text(kNumberHeading);
  out->tab(6);
  out->text(kNameHeading);
  // Tabs must ascend, since Printer starts a new line for a column already passed; here the name
  // heading fills columns 6 to 15, so ten blanks follow.
  out->tab(26);
  out->text(kTeamHeading);
  out->tab(46);
  out->text(kTotalsHeading);
  out->endLine();
  out->line(kRule);
  // Slots count from 1; with n at 0 only the headings appear.
  for (int slot = 1; slot <= n; ++slot) {
    const OwnerRecord& o = s.owners[slot];
    out->templateLine(kOwnerTotalLineTemplate, o.teamNumber, o.ownerName, o.teamName,
                      o.seasonPoints);
  }

  if (screen) {
    showEndPrompt(con);
  } else {
    out->endLine();
  }
}

}  // namespace league
