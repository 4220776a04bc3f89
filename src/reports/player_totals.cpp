/*
 * Lists the loaded players by points in two passes over the same sorted slots, pitchers first,
 * then batters. The load comes first and ends the run when there are no records; otherwise the
 * slots are sorted in place and the first title goes out. Both passes share one line counter and
 * the heading flags. The page test has to come before a heading or a data line, because it may
 * start a new page and clear those flags.
 */
#include "reports/player_totals.h"

#include <memory>
#include <string>

#include "league/gap_exchange_sort.h"
#include "stats/daily_report.h"

namespace league {
namespace {

constexpr std::string_view kTitle = "PLAYER TOTALS";
const std::string kPitcherRule(kPitcherRuleLength, '-');
const std::string kBatterRule(kBatterRuleLength, '-');

// How the pages of each destination are counted. On the printer the counter is the number
// of the next line of a 66-line page; on the screen a page is full once its data lines reach
// row 19, clear of the page prompt at row 23.
struct PageRule {
  int startCounter;
  int headingAmount;
  int pageLimit;  // a page ends before a slot when the counter is greater
  int betweenPasses;
  bool testEverySlotOfBatterPass;
};
// Twelve lines fit under a single heading: 6 plus 5 for the heading gives 11, and the page turns
// once the counter stands at 23. The first of them is on row 8.
constexpr PageRule kScreenPages{6, 5, 22, 5, true};
constexpr PageRule kPrinterPages{4, 4, 61, 0, false};
constexpr int kPrinterPageEnd = 67;

bool isPitcher(const PlayerRecord& p) {
  return p.positionCode == "P";
}
bool isBatter(const PlayerRecord& p) {
  return p.positionCode == "R" || p.positionCode == "I";
}

class PlayerTotals {
 public:
  PlayerTotals(Session& s, Destination to)
      : s_(s),
        to_(to),
        pages_(to == Destination::kScreen ? kScreenPages : kPrinterPages),
        out_(linesFor(s, to)) {}

  void run() {
    std::optional<int> loaded = load();
    if (!loaded) return;
    const int n = *loaded;
    GapExchangeSort(
        s_.players, n, [](const PlayerRecord& p) { return p.totalPoints; }, Order::kDescending);
    if (to_ == Destination::kPrinter) showPrintingNotice(s_.console);

    startPage();
    for (int slot = 1; slot <= n; ++slot) {
      testPage();
      const PlayerRecord& p = s_.players[slot];
      if (!isPitcher(p)) continue;
      if (!pitcherHeadingDone_) {
        headingBlock(kPitcherHeading, kPitcherRule);
        pitcherHeadingDone_ = true;
      }
      out_->templateLine(kPitcherLineTemplate, p.ownerNumber, p.positionCode, p.playerName,
                         p.mlbTeam, p.hits, p.runs, p.walks, p.atBatsOrStrikeouts, p.totalPoints);
      ++counter_;
    }

    pitcherHeadingDone_ = batterHeadingDone_ = false;
    // On the screen this brings the end of the page nearer: three pitchers on the first page leave
    // 14, this makes it 19 and the batter heading 24, so the page turns at the slot after the
    // first batter.
    counter_ += pages_.betweenPasses;
    for (int slot = 1; slot <= n; ++slot) {
      const PlayerRecord& p = s_.players[slot];
      // In this pass a skipped slot can turn the page on the screen, but not on the printer.
      if (pages_.testEverySlotOfBatterPass || isBatter(p)) testPage();
      if (!isBatter(p)) continue;
      if (!batterHeadingDone_) {
        headingBlock(kBatterHeading, kBatterRule);
        batterHeadingDone_ = true;
      }
      out_->templateLine(kBatterLineTemplate, p.ownerNumber, p.positionCode, p.playerName,
                         p.mlbTeam, p.atBatsOrStrikeouts, p.runs, p.hits, p.rbi, p.homeRuns,
                         p.totalPoints);
      ++counter_;
    }

    if (to_ == Destination::kScreen) showPagePrompt(s_.console);
  }

 private:
  std::optional<int> load() {
    Console& con = s_.console;
    if (to_ == Destination::kScreen) {
      showProgress(con, kReadingAndSorting);
      return loadPlayersForReport(s_);
    }
    showProgress(con, kReadingFiles);
    std::optional<int> n = loadPlayersForReport(s_);
    // With no records the "no records" screen has already had its key, so the second progress line
    // is left out.
    if (n) showProgress(con, kReadingAndSorting);
    return n;
  }

  // The title at the top of every page.
  void startPage() {
    if (to_ == Destination::kScreen) {
      Console& con = s_.console;
      con.clearScreen();
      // ReportLines cannot choose a row, so the title goes straight to the console and the lines
      // sent through out_ follow from the cursor.
      con.writeAt(2, 33, kTitle);
      con.endLine();
      con.endLine();
    } else {
      out_->endLine();
      out_->tab(33);
      out_->line(kTitle);
      out_->endLine();
    }
    counter_ = pages_.startCounter;
  }

  void testPage() {
    if (counter_ <= pages_.pageLimit) return;
    if (to_ == Destination::kScreen) {
      showPagePrompt(s_.console);
    } else {
      // A counter of 62 means 61 lines are printed, so 5 feeds fill the page. A heading begun at
      // 61 and its first line take the counter to 66, which leaves one feed.
      for (int feed = kPrinterPageEnd - counter_; feed > 0; --feed) out_->endLine();
    }
    startPage();
    pitcherHeadingDone_ = batterHeadingDone_ = false;
  }

  void headingBlock(std::string_view heading, std::string_view rule) {
    out_->endLine();
    out_->line(kOwnrHeading);
    out_->line(heading);
    out_->line(rule);
    counter_ += pages_.headingAmount;
  }

  Session& s_;
  Destination to_;
  PageRule pages_;
  std::unique_ptr<ReportLines> out_;
  int counter_ = 0;
  bool pitcherHeadingDone_ = false;
  bool batterHeadingDone_ = false;
};

}  // namespace

void reportPlayerTotals(Session& s, Destination to) {
  PlayerTotals(s, to).run();
}

}  // namespace league
