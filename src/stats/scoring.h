// The two scoring rules of the league and how a day's numbers reach the season totals.
//
// A roster entry of code "P" named exactly "PITCHING STAFF" stands for all the pitchers of
// its major-league team and is scored by the pitching rule, one pitcher at a time; every
// other player is scored by the batting rule. Each typed number goes at once to the player's
// season field and to the entry's field of the same name; the entry's points reach the
// player's totalPoints and the owner's totals only when the entry is complete (creditEntry).
//
// What one entry of a stats-entry run has taken so far is held in a PlayerRecord of its own,
// all 0 when the entry starts, its points in totalPoints: the seven numbers written to the
// per-day player file for the entry.
#pragma once

#include <optional>
#include <string_view>

#include "league/records.h"

namespace league {

enum class ScoringRule { kPitching, kBatting };

inline constexpr std::string_view kPitchingCode = "P";
inline constexpr std::string_view kPitchingStaffName = "PITCHING STAFF";
inline constexpr std::string_view kNoOwnerCreditCode = "I";

// Exact, case-sensitive comparisons of the stored texts.
ScoringRule scoringRuleFor(const PlayerRecord& player);

// Every typed number of a form must lie in this range, both ends included.
inline constexpr float kLowestStat = -50;
inline constexpr float kHighestStat = 1000;
bool statInRange(float value);

// One pitcher: 6 points a strikeout, less one for every hit, run and walk.
float pitchingPoints(float strikeouts, float hits, float runs, float walks);
// One batter: 5 points for every hit, run, rbi and home run, less one for every at-bat.
float battingPoints(float atBats, float runs, float hits, float rbi, float homeRuns);

// A number of a form: the PlayerRecord field it is added to, in the player and in the entry.
struct StatField {
  float PlayerRecord::*number;
};
inline constexpr StatField kRunsField{&PlayerRecord::runs};
inline constexpr StatField kHitsField{&PlayerRecord::hits};
inline constexpr StatField kRbiField{&PlayerRecord::rbi};
inline constexpr StatField kHomeRunsField{&PlayerRecord::homeRuns};
inline constexpr StatField kWalksField{&PlayerRecord::walks};
inline constexpr StatField kAtBatsOrStrikeoutsField{&PlayerRecord::atBatsOrStrikeouts};

void addStat(PlayerRecord& player, PlayerRecord& entry, StatField field, float value);

// The numbers of each form in the order the form asks them, each added by addStat as it is
// accepted.
inline constexpr StatField kPitcherFormFields[] = {kHitsField, kRunsField, kWalksField,
                                                   kAtBatsOrStrikeoutsField};
inline constexpr StatField kBattingFormFields[] = {kAtBatsOrStrikeoutsField, kRunsField, kHitsField,
                                                   kRbiField, kHomeRunsField};

// One pitcher of a staff's entry, once his four numbers are in: his own points, which are
// added to the entry's points (its totalPoints) and returned.
float addPitcherPoints(PlayerRecord& entry, float hits, float runs, float walks, float strikeouts);
// A batter's entry once its five numbers are in: its points, in its totalPoints, from the
// entry's own numbers.
void scoreBattingEntry(PlayerRecord& entry);

// The OwnerTable and DailyOwnerPoints slot a player's points are credited to: ownerNumber
// rounded half to even. Nothing when that is no owner's slot (outside 1 to 20): a damaged
// roster entry must not end the day's run.
std::optional<int> ownerSlotOf(const PlayerRecord& player);

// Called once for every finished entry: the points go to the player's totalPoints and,
// unless the player's code is "I", to the owner's seasonPoints and DailyOwnerPoints.
void creditEntry(PlayerRecord& player, float points, OwnerTable& owners,
                 DailyOwnerPoints& dailyOwnerPoints);

}  // namespace league
