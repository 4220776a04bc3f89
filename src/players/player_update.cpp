#include "players/player_update.h"

#include <chrono>
#include <string>

#include "league/club_file.h"
#include "menu/master_files.h"
#include "menu/message_screens.h"
#include "players/mlb_team_list.h"
#include "stats/scoring.h"

namespace league {
namespace {

using std::chrono::milliseconds;

constexpr std::string_view kReadingFiles = "READING FILES";
constexpr std::string_view kLastRecord = "LAST RECORD";
constexpr std::string_view kExitKey = "<X> EXIT";
constexpr std::string_view kBrowsePrompt =
    "<N> NEXT PLAYER  <T> TEAM NEXT <P> PREVIOUS PLAYER, <ENTER> TO SELECT PLAYER ";

constexpr std::string_view kOwnerNumberLine = "1 CHANGE OWNER NUMBER ";
constexpr std::string_view kCodeLine = "2 CHANGE PLAYER CODE(P,R,I) ";
constexpr std::string_view kNameLine = "3 CHANGE PLAYER NAME  ";
constexpr std::string_view kTeamLine = "4 CHANGE PLAYER TEAM  ";
constexpr std::string_view kNoMoreChanges = "5 NO MORE CHANGES";
constexpr std::string_view kSelectionPrompt = "NUMBER TO CHANGE 1 TO 5 :";
constexpr std::string_view kFieldPrompt = " ";
constexpr std::string_view kTeamNumberPrompt = "ENTER PLAYER TEAM NUMBER: ";
constexpr std::string_view kTeamNameIs = "TEAM NAME IS :";
constexpr std::string_view kMorePrompt = "DO YOU WANT TO CHANGE MORE  (Y/N)";

constexpr std::string_view kPitchingHeading = " HITS    RUNS     BB     SO          TOTALS";
constexpr std::string_view kBattingHeading = "   AB     RUNS   HITS    RBI   HR     TOTALS";

// Trailing blanks matter: they place the values shown behind the labels.
static_assert(kBrowsePrompt.size() == 77);
static_assert(kOwnerNumberLine.size() == 22 && kCodeLine.size() == 28);
static_assert(kSelectionPrompt.size() == 25);
static_assert(kMorePrompt.size() == 33);
static_assert(kPitchingHeading.size() == 43 && kBattingHeading.size() == 44);

// One blank past a row's end: written from column c it also blanks the next row up to c.
const std::string kBlankLine(81, ' ');
const std::string kNameBlank(21, ' ');
constexpr std::string_view kNumberBlank = "   ";

constexpr int kNoOwnersOption = 2;
constexpr int kNoPlayersOption = 3;

constexpr float kLowestOwner = 1;
constexpr float kHighestOwner = kMaxOwners;
constexpr float kLowestTotal = -50;
constexpr float kHighestPitchingTotal = 2000;
constexpr float kHighestBattingTotal = 1000;

// Long enough to read the total just worked out.
constexpr milliseconds kPitchingPause{900};
constexpr milliseconds kBattingPause{600};

// Where a season total is asked.
struct TotalField {
  int column;
  float PlayerRecord::*field;
};
constexpr TotalField kPitchingTotals[] = {
    {4, &PlayerRecord::hits},
    {12, &PlayerRecord::runs},
    {20, &PlayerRecord::walks},
    {27, &PlayerRecord::atBatsOrStrikeouts},
};
constexpr TotalField kBattingTotals[] = {
    {5, &PlayerRecord::atBatsOrStrikeouts},
    {12, &PlayerRecord::runs},
    {19, &PlayerRecord::hits},
    {27, &PlayerRecord::rbi},
    {33, &PlayerRecord::homeRuns},
};
constexpr int kTotalsRow = 20;
constexpr int kPitchingPointsColumn = 39;
constexpr int kBattingPointsColumn = 40;

class PlayerUpdate {
 public:
  explicit PlayerUpdate(Session& s) : s_(s), con_(s.console) {}

  void run() {
    con_.clearScreen();
    if (loadOwners(s_) == 0) {
      showNoRecords(s_, kNoOwnersOption);
      return;
    }
    showProgress(con_, kReadingFiles);
    count_ = loadPlayers(s_);
    if (count_ == 0) {
      showNoRecords(s_, kNoPlayersOption);
      return;
    }
    clubs_ = loadClubList(s_.files);
    con_.clearScreen();
    current_ = 1;
    browseUntilTheUpdateEnds();
    sortAndSavePlayers(s_, count_, Split::kUpdate);
    con_.clearScreen();
  }

 private:
  PlayerRecord& player() { return s_.players[current_]; }
  bool atLastPlayer() const { return current_ == count_; }

  void browseUntilTheUpdateEnds() {
    for (;;) {
      switch (browseKeyOf(showBrowseScreen())) {
        case BrowseKey::kNext:
          if (!atLastPlayer()) ++current_;
          break;
        case BrowseKey::kTeamNext:
          if (atLastPlayer()) return;
          toNextTeam();
          break;
        case BrowseKey::kPrevious:
          if (current_ > 1) {
            show(8, 1, kBlankLine);
            --current_;
          }
          break;
        case BrowseKey::kExit:
          return;
        case BrowseKey::kOpen:
          if (!changePlayer()) return;
          // Browsing starts again from the first player.
          for (int row = 13; row <= 19; ++row) show(row, 1, kBlankLine);
          current_ = 1;
          break;
      }
    }
  }

  // The first later player of another team, or the last player whatever his team. The file
  // is sorted by team, so this is the next team's first player until a team is changed.
  void toNextTeam() {
    const std::string team = player().mlbTeam;
    for (;;) {
      ++current_;
      if (player().mlbTeam != team) {
        show(8, 1, kBlankLine);
        show(8, 12, kBlankLine);
        return;
      }
      if (atLastPlayer()) return;
    }
  }

  // Returns the operator's answer.
  std::string showBrowseScreen() {
    show(8, 5, kBlankLine);
    showLastRecordMark();
    show(7, 1, kRosterHeading);
    show(8, 1, kBlankLine);
    showRosterLine(con_, player());
    showLastRecordMark();
    con_.writeAt(10, 77, kNumberBlank);
    con_.writeAt(11, 1, kExitKey);
    askAt(10, 1);
    return con_.askText(kBrowsePrompt, kPlainQuestion);
  }

  void showLastRecordMark() {
    if (atLastPlayer()) {
      show(2, 25, kLastRecord);
    } else {
      show(2, 1, kBlankLine);
    }
  }

  // Changes until the operator asks for no more; then true when he wants to change more.
  bool changePlayer() {
    for (;;) {
      const float selection = showChangeScreen();
      if (selection == 1) {
        changeOwnerNumber();
      } else if (selection == 2) {
        changeCode();
      } else if (selection == 3) {
        changeName();
      } else if (selection == 4) {
        changeTeam();
      } else {
        // 5, and every other value.
        return con_.askText(kMorePrompt, kYesNoQuestion) == "Y";
      }
    }
  }

  // Returns the selection.
  float showChangeScreen() {
    const PlayerRecord& p = player();
    showRosterLine(con_, p);
    for (int row : {10, 11, 19, 20, 21}) show(row, 1, kBlankLine);
    con_.writeAt(13, 5, kOwnerNumberLine);
    con_.writeNumber(p.ownerNumber);
    con_.writeAt(14, 5, kCodeLine);
    con_.writeText(p.positionCode);
    con_.writeAt(15, 5, kNameLine);
    con_.writeText(p.playerName);
    con_.writeAt(16, 5, kTeamLine);
    con_.writeText(p.mlbTeam);
    con_.writeAt(17, 5, kNoMoreChanges);
    show(18, 5, kBlankLine);
    con_.setColours(kLightGreen, kBlue);
    askAt(18, 5);
    const float selection = con_.askNumber(kSelectionPrompt, kPlainQuestion);
    con_.setColours(kYellow, kBlue);
    return selection;
  }

  void changeOwnerNumber() {
    for (;;) {
      const float owner = askField(13, 30, kFieldPrompt);
      // Not checked against the owner file, and a fraction is kept as typed.
      if (owner >= kLowestOwner && owner <= kHighestOwner) {
        player().ownerNumber = owner;
        return;
      }
    }
  }

  void changeCode() {
    PlayerRecord& p = player();
    con_.writeAt(14, 32, kNumberBlank);
    askAt(14, 32);
    p.positionCode = con_.askText(kFieldPrompt, kFieldQuestion);
    if (p.positionCode != kPitchingCode) return;
    p.playerName = kPitchingStaffName;
    con_.writeAt(15, 25, kNameBlank);
    con_.writeAt(15, 25, p.playerName);
    con_.writeAt(8, 20, p.positionCode);
    con_.writeAt(8, 32, kNameBlank);
    con_.writeAt(8, 32, p.playerName);
    con_.writeAt(19, 1, kPitchingHeading);
    for (const TotalField& t : kPitchingTotals)
      p.*t.field = askTotal(t.column, kHighestPitchingTotal);
    p.rbi = 0;
    p.homeRuns = 0;
    p.totalPoints = pitchingPoints(p.atBatsOrStrikeouts, p.hits, p.runs, p.walks);
    showPoints(kPitchingPointsColumn, p.totalPoints, kPitchingPause);
    show(19, 1, kBlankLine);
    show(20, 1, kBlankLine);
  }

  void changeName() {
    PlayerRecord& p = player();
    con_.writeAt(15, 25, kNameBlank);
    askAt(15, 25);
    p.playerName = con_.askText(kFieldPrompt, kPlainQuestion);
    con_.writeAt(8, 31, kNameBlank);
    con_.writeAt(8, 31, p.playerName);
    // A new name is a new player: his season so far is taken as a batter's.
    con_.writeAt(19, 1, kBattingHeading);
    for (const TotalField& t : kBattingTotals)
      p.*t.field = askTotal(t.column, kHighestBattingTotal);
    p.walks = 0;
    p.totalPoints = battingPoints(p.atBatsOrStrikeouts, p.runs, p.hits, p.rbi, p.homeRuns);
    // The change screen that follows blanks the totals.
    showPoints(kBattingPointsColumn, p.totalPoints, kBattingPause);
  }

  void changeTeam() {
    con_.clearScreen();
    showTeamList(con_, clubs_);
    con_.moveCursor(14, 1);
    for (;;) {
      con_.setCursorShape(1, 31);
      const float number = con_.askNumber(kTeamNumberPrompt, kPlainQuestion);
      // A refused number is asked again where the cursor stands.
      if (std::optional<std::string_view> team = teamFor(clubs_, number)) {
        player().mlbTeam = *team;
        con_.writeText(kTeamNameIs);
        con_.writeText(*team);
        break;
      }
    }
    con_.clearScreen();
    show(7, 1, kRosterHeading);
    show(8, 1, kBlankLine);
    showRosterLine(con_, player());
  }

  // A number asked in place after its field is blanked, until the value lies in range.
  float askTotal(int column, float highest) {
    for (;;) {
      const float value = askField(kTotalsRow, column, "");
      if (value >= kLowestTotal && value <= highest) return value;
    }
  }

  float askField(int row, int column, std::string_view prompt) {
    con_.writeAt(row, column, kNumberBlank);
    askAt(row, column);
    return con_.askNumber(prompt, kFieldQuestion);
  }

  void showPoints(int column, float points, milliseconds pause) {
    con_.moveCursor(kTotalsRow, column);
    con_.writeNumber(points);
    con_.refresh();
    s_.pause(pause);
  }

  // Every question here is answered with a tall block cursor.
  void askAt(int row, int column) {
    con_.moveCursor(row, column);
    con_.setCursorShape(1, 31);
  }

  void show(int row, int column, std::string_view text) {
    con_.writeAt(row, column, text);
    con_.endLine();
  }

  Session& s_;
  Console& con_;
  ClubList clubs_;
  int count_ = 0;
  int current_ = 1;
};

}  // namespace

void updatePlayers(Session& s) {
  PlayerUpdate(s).run();
}

}  // namespace league
