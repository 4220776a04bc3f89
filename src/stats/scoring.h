// The two scoring rules of the league and how a day's numbers reach the season totals.
//
// A roster entry of code "P" named exactly "PITCHING STAFF" stands for all the pitchers of
// its major-league team and is scored by the pitching rule, one pitcher at a time; every
// other player is scored by the batting rule. Each typed number goes at once to the player's
// season field and to the entry value of the same name; the entry's points reach the
// player's totalPoints and the owner's totals only when the entry is complete (creditEntry).
#pragma once

#include <optional>
#include <string_view>

#include "league/records.h"

namespace league {

// What one entry of a stats-entry run has taken so far; all 0 when an entry starts. These
// are the numbers written to the per-day player file for the entry.
struct EntryValues {
  float runs = 0;
  float hits = 0;
  float rbi = 0;
  float homeRuns = 0;
  float walks = 0;
  float atBatsOrStrikeouts = 0;
  float points = 0;
  bool operator==(const EntryValues&) const = default;
};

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

// A number of a form: the PlayerRecord field and the entry value it is added to.
struct StatField {
  float PlayerRecord::*season;
  float EntryValues::*entry;
};
inline constexpr StatField kRunsField{&PlayerRecord::runs, &EntryValues::runs};
inline constexpr StatField kHitsField{&PlayerRecord::hits, &EntryValues::hits};
inline constexpr StatField kRbiField{&PlayerRecord::rbi, &EntryValues::rbi};
inline constexpr StatField kHomeRunsField{&PlayerRecord::homeRuns, &EntryValues::homeRuns};
inline constexpr StatField kWalksField{&PlayerRecord::walks, &EntryValues::walks};
inline constexpr StatField kAtBatsOrStrikeoutsField{&PlayerRecord::atBatsOrStrikeouts,
                                                    &EntryValues::atBatsOrStrikeouts};

void addStat(PlayerRecord& player, EntryValues& entry, StatField field, float value);

// The numbers of each form in the order the form asks them, each added by addStat as it is
// accepted.
inline constexpr StatField kPitcherFormFields[] = {kHitsField, kRunsField, kWalksField,
                                                   kAtBatsOrStrikeoutsField};
inline constexpr StatField kBattingFormFields[] = {kAtBatsOrStrikeoutsField, kRunsField, kHitsField,
                                                   kRbiField, kHomeRunsField};

// One pitcher of a staff's entry, once his four numbers are in: his own points, which are
// added to the entry's points and returned.
float addPitcherPoints(EntryValues& entry, float hits, float runs, float walks, float strikeouts);
// A batter's entry once its five numbers are in: its points, from the entry's own values.
void scoreBattingEntry(EntryValues& entry);

// The OwnerTable and DailyOwnerPoints slot a player's points are credited to: ownerNumber
// rounded half to even. Nothing when that is no owner's slot (outside 1 to 20): a damaged
// roster entry must not end the day's run.
std::optional<int> ownerSlotOf(const PlayerRecord& player);

// Called once for every finished entry: the points go to the player's totalPoints and,
// unless the player's code is "I", to the owner's seasonPoints and DailyOwnerPoints.
void creditEntry(PlayerRecord& player, float points, OwnerTable& owners,
                 DailyOwnerPoints& dailyOwnerPoints);

}  // namespace league
