/*
 * Turns an entry's numbers into points and posts them: addStat gathers the numbers, a scoring
 * formula fills the entry's totalPoints, and creditEntry, run last, carries that total to player
 * and owner.
 */
#include "stats/scoring.h"

#include <cmath>

namespace league {

ScoringRule scoringRuleFor(const PlayerRecord& player) {
  return player.positionCode == kPitchingCode && player.playerName == kPitchingStaffName
             ? ScoringRule::kPitching
             : ScoringRule::kBatting;
}

// NaN fails both comparisons, so it counts as out of range.
bool statInRange(float value) {
  return value >= kLowestStat && value <= kHighestStat;
}

float pitchingPoints(float strikeouts, float hits, float runs, float walks) {
  return 6.0f * strikeouts - (hits + runs + walks);
}

// 4 at-bats, 1 run, 2 hits, 3 rbi and 1 home run give 5 * 7 - 4 = 31.
float battingPoints(float atBats, float runs, float hits, float rbi, float homeRuns) {
  return 5.0f * (hits + runs + rbi + homeRuns) - atBats;
}

void addStat(PlayerRecord& player, PlayerRecord& entry, StatField field, float value) {
  player.*field.number += value;
  entry.*field.number += value;
}

float addPitcherPoints(PlayerRecord& entry, float hits, float runs, float walks, float strikeouts) {
  const float pitcher = pitchingPoints(strikeouts, hits, runs, walks);
  entry.totalPoints += pitcher;
  return pitcher;
}

// Assigns where addPitcherPoints adds, so scoring the same entry twice changes nothing.
void scoreBattingEntry(PlayerRecord& entry) {
  entry.totalPoints =
      battingPoints(entry.atBatsOrStrikeouts, entry.runs, entry.hits, entry.rbi, entry.homeRuns);
}

std::optional<int> ownerSlotOf(const PlayerRecord& player) {
  // Rounded before the range test, so that no float too large for an int is ever converted.
  const float slot = std::nearbyint(player.ownerNumber);
  // Negated so that NaN is refused too; 20.5 rounds to 20 and passes, 0.5 rounds to 0 and fails.
  if (!(slot >= 1 && slot <= kMaxOwners)) return std::nullopt;
  return static_cast<int>(slot);
}

void creditEntry(PlayerRecord& player, float points, OwnerTable& owners,
                 DailyOwnerPoints& dailyOwnerPoints) {
  // Added before either owner check, so the player keeps his points even when no owner is
  // credited.
  player.totalPoints += points;
  if (player.positionCode == kNoOwnerCreditCode) return;
  if (std::optional<int> slot = ownerSlotOf(player)) {
    owners[*slot].seasonPoints += points;
    dailyOwnerPoints[*slot] += points;
  }
}

}  // namespace league
