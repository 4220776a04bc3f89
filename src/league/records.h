// The league's records and the fixed tables that hold them while a function works.
//
// Tables are 1-based: slot s of a table is table[s]. The owner of team t always sits in
// OwnerTable slot t. Each table has one spare slot past the last usable one.
#pragma once

#include <array>
#include <string>

#include "console/league_error.h"

namespace league {

struct OwnerRecord {
  float teamNumber = 0;  // 0 only in the terminator record
  std::string ownerName;
  std::string telephone;
  std::string teamName;
  float seasonPoints = 0;
  bool operator==(const OwnerRecord&) const = default;
};

struct PlayerRecord {
  float ownerNumber = 0;  // 0 only in the terminator record
  std::string positionCode;
  std::string playerName;
  std::string mlbTeam;
  float runs = 0;
  float hits = 0;
  float rbi = 0;
  float homeRuns = 0;
  float walks = 0;
  float atBatsOrStrikeouts = 0;  // at-bats for a batter, strikeouts for a pitching staff
  float totalPoints = 0;
  bool operator==(const PlayerRecord&) const = default;
};

// A player record's seven numbers, in the order every file holds them: each reader and writer
// of them goes through this list.
inline constexpr float PlayerRecord::*kStatNumbers[] = {
    &PlayerRecord::runs,       &PlayerRecord::hits,  &PlayerRecord::rbi,
    &PlayerRecord::homeRuns,   &PlayerRecord::walks, &PlayerRecord::atBatsOrStrikeouts,
    &PlayerRecord::totalPoints};

template <typename T, int Slots>
class SlotTable {
 public:
  static constexpr int kSlots = Slots;

  // A slot outside the table raises error 9, so a damaged number can never reach past it.
  T& operator[](int slot) { return slots_[index(slot)]; }
  const T& operator[](int slot) const { return slots_[index(slot)]; }
  void clear() { slots_.fill(T{}); }

 private:
  static std::size_t index(int slot) {
    if (slot < 1 || slot > Slots) throw LeagueError(kErrSubscriptOutOfRange);
    return static_cast<std::size_t>(slot - 1);
  }
  std::array<T, Slots> slots_{};
};

inline constexpr int kMaxOwners = 20;
inline constexpr int kMaxPlayers = 200;

using OwnerTable = SlotTable<OwnerRecord, kMaxOwners + 1>;
using PlayerTable = SlotTable<PlayerRecord, kMaxPlayers + 1>;
// The owners' points of the current stats-entry run, parallel to OwnerTable.
using DailyOwnerPoints = SlotTable<float, kMaxOwners + 1>;

}  // namespace league
