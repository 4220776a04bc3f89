/*
 * Takes new roster records one form at a time and writes the answers straight into the session's
 * player table, from the first free slot on. The roster and the league's club list are loaded
 * first, because the form needs the slot and the clubs a number can pick. The save comes once,
 * after the last form, and sorts the roster too. A full file ends the function before any
 * question.
 */
#include "players/player_entry.h"

#include <string>

#include "league/club_file.h"
#include "menu/master_files.h"
#include "menu/message_screens.h"
#include "players/mlb_team_list.h"

namespace league {
namespace {

constexpr std::string_view kReadingFiles = "READING FILES";
constexpr std::string_view kRecordNumber = "RECORD # ";
constexpr std::string_view kOwnerNumberPrompt = "ENTER TEAM OWNER NUMBER: ";
constexpr std::string_view kPositionPrompt = "ENTER POSITION (P,R,I): ";
constexpr std::string_view kPlayerNameIs = "PLAYER NAME IS : ";
constexpr std::string_view kPlayerNamePrompt = "ENTER PLAYER NAME : ";
constexpr std::string_view kTeamNumberPrompt = "ENTER PLAYER TEAM NUMBER: ";
constexpr std::string_view kTeamNameIs = "TEAM NAME IS :";
constexpr std::string_view kMorePrompt = "DO YOU WANT TO ENTER MORE  (Y/N)";

constexpr std::string_view kPitchingStaff = "PITCHING STAFF";
constexpr float kLowestOwner = 1;
constexpr float kHighestOwner = kMaxOwners;

// The rows of the form blanked between two records, over their first 49 columns.
constexpr int kFormRows[] = {15, 16, 17, 18, 19, 20, 23};
constexpr std::size_t kFormWidth = 49;

// The cursor the form's questions and echo lines show.
void formCursor(Console& con) {
  con.setCursorShape(2, 28);
}

float askOwnerNumber(Console& con) {
  for (;;) {
    con.moveCursor(15, 1);
    formCursor(con);
    float owner = con.askNumber(kOwnerNumberPrompt, kPlainQuestion);
    // Only the range is checked, not whether that owner is on file, and a fraction stays as typed:
    // 2.5 is stored as 2.5, while 0 asks again.
    if (owner >= kLowestOwner && owner <= kHighestOwner) return owner;
  }
}

// The position code, and the name: "PITCHING STAFF" for a pitching staff, typed for a batter.
void askPositionAndName(Console& con, PlayerRecord& player) {
  for (;;) {
    con.moveCursor(16, 1);
    formCursor(con);
    std::string position = con.askText(kPositionPrompt, kPlainQuestion);
    if (position == "P" || position == "p") {
      player.positionCode = "P";
      player.playerName = kPitchingStaff;
      formCursor(con);
      con.writeAt(17, 1, kPlayerNameIs);
      con.writeText(kPitchingStaff);
      return;
    }
    if (position == "R" || position == "r" || position == "I" || position == "i") {
      player.positionCode = position == "R" || position == "r" ? "R" : "I";
      // Asked where the position answer left the cursor.
      formCursor(con);
      player.playerName = con.askText(kPlayerNamePrompt, kPlainQuestion);
      return;
    }
  }
}

std::string askTeam(Console& con, const ClubList& clubs) {
  for (;;) {
    con.moveCursor(18, 1);
    formCursor(con);
    float number = con.askNumber(kTeamNumberPrompt, kPlainQuestion);
    // The range is tested before rounding: with 26 clubs, 26.4 is refused and asked again, though
    // 26 is nearest, while 25.5 picks club 26.
    if (std::optional<std::string_view> team = teamFor(clubs, number)) {
      formCursor(con);
      con.writeAt(19, 1, kTeamNameIs);
      con.writeText(*team);
      return std::string(*team);
    }
  }
}

// One record's form, then the more-question; true when the operator wants more.
bool askPlayer(Console& con, const ClubList& clubs, PlayerRecord& player, int slot) {
  con.writeAt(5, 1, kRecordNumber);
  con.writeNumber(static_cast<float>(slot));
  // Reset first, so that fields the form never asks for do not keep what the slot held before.
  player = PlayerRecord{};
  player.ownerNumber = askOwnerNumber(con);
  askPositionAndName(con, player);
  player.mlbTeam = askTeam(con, clubs);
  con.moveCursor(23, 1);
  formCursor(con);
  std::string more = con.askText(kMorePrompt, kYesNoQuestion);
  return more != "N" && more != "n";
}

void blankPlayerForm(Console& con) {
  // Row 5 is left alone: the next record number is higher and covers the old one.
  for (int row : kFormRows) con.writeAt(row, 1, std::string(kFormWidth, ' '));
}

}  // namespace

void enterPlayers(Session& s) {
  Console& con = s.console;
  showProgress(con, kReadingFiles);
  std::optional<int> firstFree = entryLoadPlayers(s);
  if (!firstFree) {
    showFileFull(s);
    return;
  }
  const ClubList clubs = loadClubList(s.files);
  con.clearScreen();
  showTeamList(con, clubs);
  int slot = *firstFree;
  // The form runs before the limit is tested, so the last slot can still be filled and slot ends
  // on the last record entered. Starting at 5, two yes answers and a no fill 5, 6 and 7, and 7
  // goes to the save as the count.
  while (askPlayer(con, clubs, s.players[slot], slot) && slot < kMaxPlayers) {
    blankPlayerForm(con);
    ++slot;
  }
  sortAndSavePlayers(s, slot, Split::kEntry);
}

}  // namespace league
