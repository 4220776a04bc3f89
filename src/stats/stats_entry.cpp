#include "stats/stats_entry.h"

#include <optional>
#include <string>
#include <string_view>

#include "menu/master_files.h"
#include "menu/message_screens.h"
#include "stats/per_day_files.h"
#include "stats/scoring.h"

namespace league {
namespace {

// Asked when the journal holds a run the program could not finish.
constexpr std::string_view kUnfinishedRunFound = "AN UNFINISHED STATS RUN FOR ";
constexpr std::string_view kContinueIt = " WAS FOUND. CONTINUE IT (Y/N)? ";
constexpr std::string_view kDatePrompt = "PLEASE ENTER DATE OF GAMES BEING ENTERED:  ";
constexpr std::string_view kReadingFiles = "READING FILES";

constexpr std::string_view kLastRecord = "LAST RECORD";
constexpr std::string_view kExitKey = "<X> EXIT ";
constexpr std::string_view kBrowsePrompt =
    "<N> NEXT PLAYER  <T> TEAM NEXT <P> PREVIOUS PLAYER,<ENTER> TO INPUT STATS ";

constexpr std::string_view kPitchingTotals = "PITCHING GRAND TOTALS";
constexpr std::string_view kPitchingHeading = " HITS    RUNS     BB     SO          TOTALS";
constexpr std::string_view kAnotherPitcher = "ANOTHER PITCHER (Y/N) ";
constexpr std::string_view kBattingHeading = "   AB     RUNS   HITS    RBI    HR    TOTALS";
constexpr std::string_view kNextPlayer = "ENTER NEXT PLAYERS STATS (Y/N)";

// Trailing blanks matter: they are what a text overwrites.
static_assert(kDatePrompt.size() == 43);
static_assert(kExitKey.size() == 9);
static_assert(kBrowsePrompt.size() == 74);
static_assert(kPitchingHeading.size() == 43);
static_assert(kAnotherPitcher.size() == 22);
static_assert(kBattingHeading.size() == 44);
static_assert(kNextPlayer.size() == 30);

const std::string kBlankLine(77, ' ');
constexpr std::string_view kTwoBlanks = "  ";
constexpr std::string_view kOneBlank = " ";

constexpr int kNoOwnersOption = 2;
constexpr int kNoPlayersOption = 3;

// The answer cursor of the stats-entry run: a tall block.
constexpr int kCursorStart = 1;
constexpr int kCursorEnd = 31;

// Whether a field's place is blanked before it is asked.
enum class Blanking { kNone, kTwoBlanks };

class StatsRun {
 public:
  explicit StatsRun(Session& s) : s_(s), con_(s.console) {}

  void run() {
    con_.setColours(kYellow, kBlue);
    con_.clearScreen();
    std::optional<UnfinishedRun> unfinished = s_.runRecord().unfinishedRun();
    if (unfinished) {
      if (continueWanted(unfinished->date)) {
        gameDate_ = unfinished->date;
        s_.commits().rename(commitName());
        if (!loadFiles(&*unfinished)) return;
        con_.clearScreen();
        browseUntilTheRunEnds();
        endOfRun();
        return;
      }
      s_.runRecord().dropRun();
      con_.clearScreen();
    }
    gameDate_ = askGameDate();
    s_.commits().rename(commitName());
    if (!loadFiles(nullptr)) return;
    con_.clearScreen();
    current_ = 1;
    browseUntilTheRunEnds();
    endOfRun();
  }

 private:
  CommitName commitName() const { return CommitName::stats(gameDate_); }

  // Only Y or y goes on with the unfinished run.
  bool continueWanted(const std::string& date) {
    con_.moveCursor(10, 1);
    std::string prompt(kUnfinishedRunFound);
    prompt += date;
    prompt += kContinueIt;
    const std::string answer = con_.askText(prompt, kPlainQuestion);
    return answer == "Y" || answer == "y";
  }

  // The entries of the unfinished run taken again: the players and owners as the entries
  // left them, TMSTATS.TMP as it stood, and the player after the last entry shown first.
  void takeUpRun(const UnfinishedRun& run) {
    int last = 0;
    for (const std::string& bytes : run.entries) {
      const RunEntry e = readRunEntry(bytes);
      if (e.playerSlot < 1 || e.playerSlot > playerCount_) continue;
      s_.players[e.playerSlot] = e.player;
      if (e.ownerSlot >= 1 && e.ownerSlot <= ownerCount_) {
        s_.owners[e.ownerSlot].seasonPoints = e.ownerSeasonPoints;
        s_.dailyOwnerPoints[e.ownerSlot] = e.ownerDailyPoints;
      }
      appendStatsEntry(s_, e.entry);
      last = e.playerSlot;
    }
    current_ = last < playerCount_ ? last + 1 : playerCount_;
  }

  std::string askGameDate() {
    con_.moveCursor(10, 1);
    return con_.askText(kDatePrompt, kPlainQuestion);
  }

  // False when there is nothing to enter, after the "no records" screen. With an unfinished
  // run, the run goes on from its entries.
  bool loadFiles(const UnfinishedRun* unfinished) {
    if (unfinished) con_.clearScreen();
    showProgress(con_, kReadingFiles);
    ownerCount_ = loadOwners(s_);
    if (ownerCount_ == 0) {
      showNoRecords(s_, kNoOwnersOption);
      return false;
    }
    for (int slot = 1; slot <= ownerCount_; ++slot) s_.dailyOwnerPoints[slot] = 0;
    if (unfinished) {
      s_.runRecord().continueRun();
    } else {
      s_.runRecord().startRun(gameDate_);
    }
    createStatsFile(s_);
    playerCount_ = loadPlayers(s_);
    if (playerCount_ == 0) {
      s_.channels.close(kStatsFile);
      showNoRecords(s_, kNoPlayersOption);
      return false;
    }
    if (unfinished) takeUpRun(*unfinished);
    return true;
  }

  void browseUntilTheRunEnds() {
    for (;;) {
      switch (browseKeyOf(showBrowseScreen())) {
        case BrowseKey::kNext:
          if (!atLastPlayer()) ++current_;
          break;
        case BrowseKey::kPrevious:
          if (current_ > 1) --current_;
          break;
        case BrowseKey::kTeamNext:
          // From the last player the step goes past the end of the roster.
          if (atLastPlayer()) return;
          stepToNextTeam();
          break;
        case BrowseKey::kExit:
          return;
        case BrowseKey::kOpen:
          takeEntry();
          if (atLastPlayer() || !nextPlayerWanted()) return;
          con_.clearScreen();
          ++current_;
          break;
      }
    }
  }

  // The first later player of another major-league team, or the last player. TMPLAYER lies
  // sorted by team, so this passes over the rest of the current team.
  void stepToNextTeam() {
    const std::string team = s_.players[current_].mlbTeam;
    do {
      ++current_;
    } while (!atLastPlayer() && s_.players[current_].mlbTeam == team);
  }

  // Returns the operator's answer.
  std::string showBrowseScreen() {
    const PlayerRecord& p = s_.players[current_];
    // Too long for row 8 from column 5, so the fit rule puts these blanks on row 9.
    show(8, 5, kBlankLine);
    show(7, 1, kRosterHeading);
    show(8, 1, kBlankLine);
    showRosterLine(con_, p);
    if (atLastPlayer()) {
      show(2, 25, kLastRecord);
    } else {
      show(2, 1, kBlankLine);
    }
    show(10, 73, kTwoBlanks);
    show(11, 1, kExitKey);
    con_.moveCursor(10, 1);
    con_.setCursorShape(kCursorStart, kCursorEnd);
    return con_.askText(kBrowsePrompt, kPlainQuestion);
  }

  // One entry for the shown player: the form, the credit, and the entry on TMSTATS.TMP.
  void takeEntry() {
    show(10, 1, kBlankLine);
    show(11, 1, kBlankLine);
    PlayerRecord& player = s_.players[current_];
    entry_ = PlayerRecord{};
    if (scoringRuleFor(player) == ScoringRule::kPitching) {
      pitchingForm(player);
    } else {
      battingForm(player);
    }
    const StatsEntry entry = statsEntryOf(player, entry_);
    appendStatsEntry(s_, entry);
    keepRunEntry(s_, current_, player, entry);
    con_.moveCursor(20, 5);
    con_.setCursorShape(kCursorStart, kCursorEnd);
    entry_ = PlayerRecord{};
  }

  // Any number of pitchers; row 18 keeps the staff's running totals.
  void pitchingForm(PlayerRecord& staff) {
    show(18, 47, kPitchingTotals);
    show(15, 1, kPitchingHeading);
    do {
      show(19, 1, kBlankLine);
      show(16, 3, kBlankLine);
      const float hits = askStat(16, 3, Blanking::kNone);
      addStat(staff, entry_, kHitsField, hits);
      show(16, 1, kOneBlank);
      showNumber(18, 3, entry_.hits);
      const float runs = askStat(16, 11, Blanking::kTwoBlanks);
      addStat(staff, entry_, kRunsField, runs);
      show(16, 8, kOneBlank);
      showNumber(18, 10, entry_.runs);
      const float walks = askStat(16, 20, Blanking::kTwoBlanks);
      addStat(staff, entry_, kWalksField, walks);
      showNumber(18, 19, entry_.walks);
      const float strikeouts = askStat(16, 27, Blanking::kTwoBlanks);
      addStat(staff, entry_, kAtBatsOrStrikeoutsField, strikeouts);
      showNumber(18, 26, entry_.atBatsOrStrikeouts);
      const float pitcher = addPitcherPoints(entry_, hits, runs, walks, strikeouts);
      showNumber(16, 39, pitcher);
      showNumber(18, 39, entry_.totalPoints);
    } while (anotherPitcher());
    creditEntry(staff, entry_.totalPoints, s_.owners, s_.dailyOwnerPoints);
    showNumber(18, 39, entry_.totalPoints);
  }

  // Only an upper-case Y asks for another pitcher.
  bool anotherPitcher() {
    con_.moveCursor(19, 5);
    con_.setCursorShape(kCursorStart, kCursorEnd);
    const std::string answer = con_.askText(kAnotherPitcher, kYesNoQuestion);
    show(19, 1, kBlankLine);
    return answer == "Y";
  }

  // Walks are not asked: the entry's walks stay 0 and the player's are left as they were.
  void battingForm(PlayerRecord& batter) {
    show(15, 1, kBattingHeading);
    addStat(batter, entry_, kAtBatsOrStrikeoutsField, askStat(16, 5, Blanking::kTwoBlanks));
    show(16, 2, kOneBlank);
    addStat(batter, entry_, kRunsField, askStat(16, 12, Blanking::kTwoBlanks));
    show(16, 9, kOneBlank);
    addStat(batter, entry_, kHitsField, askStat(16, 19, Blanking::kTwoBlanks));
    show(16, 16, kOneBlank);
    addStat(batter, entry_, kRbiField, askStat(16, 27, Blanking::kTwoBlanks));
    show(16, 24, kOneBlank);
    addStat(batter, entry_, kHomeRunsField, askStat(16, 34, Blanking::kTwoBlanks));
    show(16, 30, kOneBlank);
    scoreBattingEntry(entry_);
    showNumber(16, 40, entry_.totalPoints);
    creditEntry(batter, entry_.totalPoints, s_.owners, s_.dailyOwnerPoints);
  }

  // A number outside the range is asked again at the same place, without a message.
  float askStat(int row, int column, Blanking blanking) {
    for (;;) {
      if (blanking == Blanking::kTwoBlanks) show(row, column, kTwoBlanks);
      con_.moveCursor(row, column);
      con_.setCursorShape(kCursorStart, kCursorEnd);
      const float value = con_.askNumber("", kFieldQuestion);
      if (statInRange(value)) return value;
    }
  }

  // Asked where the entry left the cursor; only N or n ends the run.
  bool nextPlayerWanted() {
    const std::string answer = con_.askText(kNextPlayer, kYesNoQuestion);
    return !(answer == "N" || answer == "n");
  }

  void endOfRun() {
    rewriteAtEndOfRun(s_, gameDate_, ownerCount_, playerCount_);
    ownerCount_ = 0;
    playerCount_ = 0;
    con_.clearScreen();
  }

  bool atLastPlayer() const { return current_ == playerCount_; }

  // Every output of the run starts at a place of its own and ends its line.
  void show(int row, int column, std::string_view text) {
    con_.writeAt(row, column, text);
    con_.endLine();
  }
  void showNumber(int row, int column, float x) {
    con_.moveCursor(row, column);
    con_.writeNumber(x);
    con_.endLine();
  }

  Session& s_;
  Console& con_;
  std::string gameDate_;
  int ownerCount_ = 0;
  int playerCount_ = 0;
  int current_ = 1;     // PlayerTable slot of the shown player, 1 to playerCount_
  PlayerRecord entry_;  // the entry being taken, its points in totalPoints
};

}  // namespace

void enterGameStats(Session& s) {
  StatsRun(s).run();
}

}  // namespace league
