/*
 * Prints all loaded players in one pass, in ascending order of name, choosing the columns of each
 * line by its position code. The page test comes first for each slot, then the heading if one is
 * due, then the line, all moving the same counter. At most one heading flag is set at a time,
 * which is how a change of kind brings a new heading.
 */
#include "reports/players_by_name.h"

#include <string>

#include "league/gap_exchange_sort.h"
#include "reports/report_framework.h"
#include "stats/daily_report.h"

namespace league {
namespace {

// Its spacing differs from the other reports' pitching heading.
constexpr std::string_view kNameReportPitcherHeading =
    " # CD PLAYER NAME        TEAM NAME            H    R   BB   SO          TTLS";
const std::string kPitcherRule(kPitcherRuleLength, '-');
const std::string kBatterRule(kBatterRuleLength, '-');

// The counter is three above the next line of the page (it starts at 4 with nothing
// printed), so a page ends before line 59 and is fed to 63 lines.
constexpr int kStartCounter = 4;
constexpr int kHeadingAmount = 4;
constexpr int kPageLimit = 61;
constexpr int kPageEnd = 67;

}  // namespace

void reportPlayersByName(Session& s) {
  showProgress(s.console, kReadingAndSorting);
  std::optional<int> loaded = loadPlayersForReport(s);
  if (!loaded) return;
  const int n = *loaded;
  // The key's return type is spelled out because a deduced one would be std::string, copying a
  // name each time the key is taken.
  GapExchangeSort(
      s.players, n, [](const PlayerRecord& p) -> const std::string& { return p.playerName; },
      Order::kAscending);
  showPrintingNotice(s.console);

  PrinterLines out(s.printer);
  int counter = kStartCounter;
  bool pitcherHeadingDone = false;
  bool batterHeadingDone = false;
  auto headingBlock = [&](std::string_view heading, std::string_view rule) {
    out.endLine();
    out.line(kOwnrHeading);
    out.line(heading);
    out.line(rule);
    counter += kHeadingAmount;
  };

  for (int slot = 1; slot <= n; ++slot) {
    if (counter > kPageLimit) {
      // At 62 this feeds 5 lines. A heading begun at 61 plus its line gives 66, and then one feed
      // ends the page.
      for (int feed = kPageEnd - counter; feed > 0; --feed) out.endLine();
      counter = kStartCounter;
      pitcherHeadingDone = batterHeadingDone = false;
    }
    const PlayerRecord& p = s.players[slot];
    if (p.positionCode == "P") {
      if (!pitcherHeadingDone) {
        // Clearing the other flag makes the next batter print his heading again, even on the same
        // page.
        batterHeadingDone = false;
        headingBlock(kNameReportPitcherHeading, kPitcherRule);
        pitcherHeadingDone = true;
      }
      out.templateLine(kPitcherLineTemplate, p.ownerNumber, p.positionCode, p.playerName, p.mlbTeam,
                       p.hits, p.runs, p.walks, p.atBatsOrStrikeouts, p.totalPoints);
    } else {
      // Any code other than "P" comes here and gets the batter columns, while the player totals
      // skip codes other than "P", "R" and "I".
      if (!batterHeadingDone) {
        pitcherHeadingDone = false;
        headingBlock(kBatterHeading, kBatterRule);
        batterHeadingDone = true;
      }
      out.templateLine(kBatterLineTemplate, p.ownerNumber, p.positionCode, p.playerName, p.mlbTeam,
                       p.atBatsOrStrikeouts, p.runs, p.hits, p.rbi, p.homeRuns, p.totalPoints);
    }
    ++counter;
  }
}

}  // namespace league
