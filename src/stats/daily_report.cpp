#include "stats/daily_report.h"

#include <string>

#include "console/line_template.h"
#include "league/channels.h"
#include "league/gap_exchange_sort.h"
#include "league/record_format.h"
#include "menu/message_screens.h"

namespace league {
namespace {

constexpr std::string_view kReadingAndSorting = "READING AND SORTING";
constexpr std::string_view kSorting = "SORTING";

constexpr std::string_view kDateLabel = "DATE OF GAME STATS: ";
constexpr std::string_view kOwnerTotalsTitle = "DAILY OWNER TOTALS";
constexpr std::string_view kOwnHeading = "OWN";
constexpr std::string_view kDailyHeading = "DAILY ";
constexpr std::string_view kNumberHeading = "#";
constexpr std::string_view kNameHeading = "OWNER NAME";
constexpr std::string_view kTeamHeading = "FANTASY TEAM NAME";
constexpr std::string_view kTotalsHeading = "TEAM TOTALS";
const std::string kOwnerRule(78, '-');

constexpr std::string_view kStatsTitle = "DAILY STATS";
const std::string kPitcherRule(kPitcherRuleLength, '-');
const std::string kBatterRule(kBatterRuleLength, '-');

constexpr int kNoOwnersOption = 2;
constexpr int kNoStatsOption = 6;

// A page ends once its counter passes this; it is then fed to 66 lines.
constexpr int kPageLimit = 64;
constexpr int kPageEnd = 67;
// The counter stands one above the lines printed on the page.
constexpr int kTitleBlockAmount = 4;
constexpr int kHeadingAmount = 4;

class DailyReport {
 public:
  explicit DailyReport(Session& s) : s_(s), con_(s.console), out_(s.printer) {}

  void run() {
    if (!readDailyTotals()) return;
    printOwnerPart();
    if (!readEntries()) return;
    sortEntries();
    printEntryPart();
  }

 private:
  // The owners of DAILYTOT.TMP go into OwnerTable and DailyOwnerPoints; false when there are
  // none, after the "no records" screen.
  bool readDailyTotals() {
    showProgress(con_, kReadingAndSorting);
    s_.channels.openForReading(kDailyTotalsFile);
    RecordReader& in = s_.channels.reader(kDailyTotalsFile);
    gameDate_ = in.readText();
    for (int slot = 1; slot <= kMaxOwners; ++slot) {
      OwnerRecord& owner = s_.owners[slot];
      owner.teamNumber = in.readNumber();
      owner.ownerName = in.readText();
      owner.teamName = in.readText();
      s_.dailyOwnerPoints[slot] = in.readNumber();
      if (owner.teamNumber == 0) break;
      ++ownerCount_;
    }
    s_.channels.close(kDailyTotalsFile);
    if (s_.owners[1].teamNumber == 0) {
      showNoRecords(s_, kNoOwnersOption);
      return false;
    }
    return true;
  }

  void printOwnerPart() {
    showPrintingNotice(con_);
    out_.printEndLine();
    out_.printTab(25);
    out_.printText(kDateLabel);
    out_.printText(gameDate_);
    out_.printEndLine();
    out_.printEndLine();
    out_.printTab(30);
    out_.printText(kOwnerTotalsTitle);
    out_.printEndLine();
    out_.printEndLine();
    out_.printTab(2);
    out_.printText(kOwnHeading);
    out_.printTab(49);
    out_.printText(kDailyHeading);
    out_.printEndLine();
    out_.printTab(3);
    out_.printText(kNumberHeading);
    out_.printTab(6);
    out_.printText(kNameHeading);
    out_.printTab(26);
    out_.printText(kTeamHeading);
    out_.printTab(46);
    out_.printText(kTotalsHeading);
    out_.printEndLine();
    out_.printText(kOwnerRule);
    out_.printEndLine();
    counter_ = 8;

    for (int slot = 1; slot <= ownerCount_; ++slot) {
      const OwnerRecord& owner = s_.owners[slot];
      printTemplateLine(kOwnerTotalLineTemplate, owner.teamNumber, owner.ownerName, owner.teamName,
                        s_.dailyOwnerPoints[slot]);
      ++counter_;
    }
    out_.printEndLine();
    out_.printEndLine();
    counter_ += 2;
  }

  // Appends a terminator to TMSTATS.TMP (creating the file if need be), then reads the
  // entries before the first terminator into PlayerTable; false when there are none, after
  // the "no records" screen.
  bool readEntries() {
    showProgress(con_, kReadingAndSorting);
    s_.channels.openForAppend(kStatsFile);
    s_.channels.write(kStatsFile, kPlayerTerminatorLine);
    s_.channels.close(kStatsFile);

    s_.channels.openForReading(kStatsFile);
    RecordReader& in = s_.channels.reader(kStatsFile);
    for (int slot = 1; slot <= kMaxPlayers; ++slot) {
      s_.players[slot] = readPlayerRecord(in);
      if (s_.players[slot].ownerNumber == 0) break;
      ++entryCount_;
    }
    s_.channels.close(kStatsFile);
    if (s_.players[1].ownerNumber == 0) {
      showNoRecords(s_, kNoStatsOption);
      return false;
    }
    return true;
  }

  // An entry's points stand where a player record has totalPoints.
  void sortEntries() {
    con_.clearScreen();
    con_.moveCursor(10, 1);
    con_.tabTo(35);
    con_.writeText(kSorting);
    con_.refresh();
    GapExchangeSort(
        s_.players, entryCount_, [](const PlayerRecord& p) { return p.totalPoints; },
        Order::kDescending);
  }

  void printEntryPart() {
    showPrintingNotice(con_);
    printTitleBlock();
    counter_ += kTitleBlockAmount;

    // Pitching staffs first, then the batters; the page check comes before every entry in
    // both passes, listed or not.
    pitcherHeadingDone_ = batterHeadingDone_ = false;
    for (int slot = 1; slot <= entryCount_; ++slot) {
      checkPage();
      const PlayerRecord& p = s_.players[slot];
      if (p.positionCode != "P") continue;
      if (!pitcherHeadingDone_) {
        printHeading(kPitcherHeading, kPitcherRule);
        pitcherHeadingDone_ = true;
      }
      printTemplateLine(kPitcherLineTemplate, p.ownerNumber, p.positionCode, p.playerName,
                        p.mlbTeam, p.hits, p.runs, p.walks, p.atBatsOrStrikeouts, p.totalPoints);
      ++counter_;
    }

    pitcherHeadingDone_ = batterHeadingDone_ = false;
    for (int slot = 1; slot <= entryCount_; ++slot) {
      checkPage();
      const PlayerRecord& p = s_.players[slot];
      if (p.positionCode != "R" && p.positionCode != "I") continue;
      if (!batterHeadingDone_) {
        printHeading(kBatterHeading, kBatterRule);
        batterHeadingDone_ = true;
      }
      printTemplateLine(kBatterLineTemplate, p.ownerNumber, p.positionCode, p.playerName, p.mlbTeam,
                        p.atBatsOrStrikeouts, p.runs, p.hits, p.rbi, p.homeRuns, p.totalPoints);
      ++counter_;
    }
  }

  void printTitleBlock() {
    out_.printEndLine();
    out_.printTab(34);
    out_.printText(kStatsTitle);
    out_.printEndLine();
    out_.printEndLine();
  }

  void printHeading(std::string_view heading, std::string_view rule) {
    out_.printEndLine();
    out_.printText(kOwnrHeading);
    out_.printEndLine();
    out_.printText(heading);
    out_.printEndLine();
    out_.printText(rule);
    out_.printEndLine();
    counter_ += kHeadingAmount;
  }

  // A page past its limit is fed to its end (nothing when a heading has already taken it
  // past), and the next one starts with the title block and fresh headings.
  void checkPage() {
    if (counter_ <= kPageLimit) return;
    for (int feed = kPageEnd - counter_; feed > 0; --feed) out_.printEndLine();
    printTitleBlock();
    counter_ = kTitleBlockAmount;
    pitcherHeadingDone_ = batterHeadingDone_ = false;
  }

  template <typename... Values>
  void printTemplateLine(std::string_view templateText, const Values&... values) {
    formatLine(
        templateText, [this](const std::string& piece) { out_.printText(piece); }, values...);
    out_.printEndLine();
  }

  Session& s_;
  Console& con_;
  Printer& out_;
  std::string gameDate_;
  int ownerCount_ = 0;
  int entryCount_ = 0;
  int counter_ = 0;
  bool pitcherHeadingDone_ = false;
  bool batterHeadingDone_ = false;
};

}  // namespace

void reportDailyStats(Session& s) {
  DailyReport(s).run();
}

}  // namespace league
