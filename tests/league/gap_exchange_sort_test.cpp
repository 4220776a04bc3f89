/*
 * Checks an exchange sort with shrinking gaps over record tables whose slots count from 1. Small
 * tables with results that can be followed by hand come first, then random tables are sorted both
 * by the real code and by a plain version of the same steps. The sort does not keep equal keys in
 * their first order, so the tests fix the exact order in which such records end up, not merely
 * that the keys are sorted. For this the random records carry their starting slot in a number
 * field, which is read back after the sort.
 */
#include "league/gap_exchange_sort.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <random>
#include <string>
#include <vector>

#include "league/records.h"

namespace league {
namespace {

const std::string& teamOf(const PlayerRecord& p) {
  return p.mlbTeam;
}
const std::string& nameOf(const OwnerRecord& o) {
  return o.ownerName;
}
float seasonOf(const OwnerRecord& o) {
  return o.seasonPoints;
}

// Fills slots 1 to n with the given teams; each player is named after his slot.
PlayerTable rosterOf(const std::vector<std::string>& teams) {
  // Slots start at 1 and the vector at 0, hence teams[slot - 1] below. Slots past the list stay as
  // constructed.
  PlayerTable t;
  for (int slot = 1; slot <= static_cast<int>(teams.size()); ++slot)
    t[slot] = PlayerRecord{1, "R", "PLAYER " + std::to_string(slot), teams[slot - 1]};
  return t;
}

// The field is passed as a member pointer, so one helper can show the sorted key and another field
// that must have moved with it.
std::vector<std::string> column(const PlayerTable& t, int n, std::string PlayerRecord::*field) {
  std::vector<std::string> out;
  for (int slot = 1; slot <= n; ++slot) out.push_back(t[slot].*field);
  return out;
}

TEST(GapExchangeSort, ThreeTeamsComeOutInOrder) {
  PlayerTable t = rosterOf({"CINCINNATI REDS", "BOSTON RED SOX", "ATLANTA BRAVES"});
  // Half of 3 is 1, so neighbours alone are compared: C B A becomes B A C in the first pass and A
  // B C in the second.
  GapExchangeSort(t, 3, teamOf, Order::kAscending);
  EXPECT_EQ(column(t, 3, &PlayerRecord::mlbTeam),
            (std::vector<std::string>{"ATLANTA BRAVES", "BOSTON RED SOX", "CINCINNATI REDS"}));
  // Whole records move: each name stays with its team.
  EXPECT_EQ(column(t, 3, &PlayerRecord::playerName),
            (std::vector<std::string>{"PLAYER 3", "PLAYER 2", "PLAYER 1"}));
}

TEST(GapExchangeSort, EqualKeysCarriedPastEachOtherByAThirdRecord) {
  PlayerTable t = rosterOf({"BOSTON RED SOX", "BOSTON RED SOX", "ATLANTA BRAVES", "CHICAGO CUBS"});
  t[1].playerName = "X";
  t[2].playerName = "Y";
  // Gap 2 compares slots 1 and 3 and exchanges X with PLAYER 3, which puts X behind Y. Gap 1 then
  // finds everything in order and leaves the two equal teams reversed.
  GapExchangeSort(t, 4, teamOf, Order::kAscending);
  EXPECT_EQ(column(t, 4, &PlayerRecord::mlbTeam),
            (std::vector<std::string>{"ATLANTA BRAVES", "BOSTON RED SOX", "BOSTON RED SOX",
                                      "CHICAGO CUBS"}));
  EXPECT_EQ(column(t, 4, &PlayerRecord::playerName),
            (std::vector<std::string>{"PLAYER 3", "Y", "X", "PLAYER 4"}));
}

TEST(GapExchangeSort, TextsCompareByCharacterCode) {
  PlayerTable t = rosterOf(
      {"TEXAS RANGERS", "ST.LOUIS CARDS", "N.Y. YANKEES", "SEATTLE MARINERS", "N.Y. METS"});
  // The two N.Y. names are equal up to the blank, then M comes before Y. SEATTLE comes before
  // ST.LOUIS because E is below T.
  GapExchangeSort(t, 5, teamOf, Order::kAscending);
  EXPECT_EQ(column(t, 5, &PlayerRecord::mlbTeam),
            (std::vector<std::string>{"N.Y. METS", "N.Y. YANKEES", "SEATTLE MARINERS",
                                      "ST.LOUIS CARDS", "TEXAS RANGERS"}));
}

TEST(GapExchangeSort, BlankBeforeDigitsBeforeUpperBeforeLowerBeforeHighBytes) {
  PlayerTable t = rosterOf({"a", "\xe9", "AB", "A", "", "A B", "1", "B", "\x7f"});
  // The empty text comes first and a text comes before any longer one that begins with it. The
  // byte e9 must count as 233: as a signed char it would be negative and land before the digit.
  GapExchangeSort(t, 9, teamOf, Order::kAscending);
  EXPECT_EQ(column(t, 9, &PlayerRecord::mlbTeam),
            (std::vector<std::string>{"", "1", "A", "A B", "AB", "B", "a", "\x7f", "\xe9"}));
}

TEST(GapExchangeSort, DescendingNumbers) {
  OwnerTable t;
  const char* names[] = {"A", "B", "C", "D"};
  const float points[] = {5, 20, 20, 7};
  for (int slot = 1; slot <= 4; ++slot)
    t[slot] = OwnerRecord{static_cast<float>(slot), names[slot - 1], "", "", points[slot - 1]};
  // Gap 2 gives C B A D, with points 20 20 5 7; gap 1 then exchanges the last two.
  GapExchangeSort(t, 4, seasonOf, Order::kDescending);
  std::vector<float> sorted;
  std::string order;
  for (int slot = 1; slot <= 4; ++slot) {
    sorted.push_back(t[slot].seasonPoints);
    order += t[slot].ownerName;
  }
  EXPECT_EQ(sorted, (std::vector<float>{20, 20, 7, 5}));
  // Gap 2 exchanges slots 1 and 3, which carries C in front of B.
  EXPECT_EQ(order, "CBDA");
}

TEST(GapExchangeSort, NoRecordsOrOneLeaveTheTableAsItWas) {
  PlayerTable t = rosterOf({"TEXAS RANGERS", "ATLANTA BRAVES"});
  // Half of 0 or 1 is 0, so there is no gap to work with. The two teams start out of order so that
  // a sort reaching past n would show.
  GapExchangeSort(t, 0, teamOf, Order::kAscending);
  GapExchangeSort(t, 1, teamOf, Order::kAscending);
  EXPECT_EQ(column(t, 2, &PlayerRecord::mlbTeam),
            (std::vector<std::string>{"TEXAS RANGERS", "ATLANTA BRAVES"}));
}

// The same steps written out plainly over a 0-based list of (key, identity) pairs, with the
// byte comparison spelled out, to check the table sort against on random tables.
bool textGreater(const std::string& a, const std::string& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    // Without the casts, bytes from 80 up would be negative where char is signed and would sort
    // before the letters.
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x > y;
  }
  // With the common part equal, the longer text is greater, as "A B" is over "A". Equal texts give
  // false.
  return a.size() > b.size();
}
// The two overloads let the templates below compare text and numbers through one name.
bool keyGreater(const std::string& a, const std::string& b) {
  return textGreater(a, b);
}
bool keyGreater(float a, float b) {
  return a > b;
}

// Sorts its own copy of the list and returns the identities in sorted order. The position of an
// identity in the input stands for the slot it came from.
template <typename K>
std::vector<int> referenceOrder(std::vector<std::pair<K, int>> list, bool descending) {
  const int n = static_cast<int>(list.size());
  // The gap halves down to 1: for 9 records it is 4, 2, 1. With fewer than 2 records the loop does
  // not run.
  for (int g = n / 2; g > 0; g /= 2) {
    // The chains j, j + g, j + 2g and so on share no positions for one gap, so sorting them one
    // after another gives the same order as passing over the whole list together.
    for (int j = 0; j < g; ++j) {
      bool exchanged;
      do {
        exchanged = false;
        for (int i = j; i + g < n; i += g) {
          // The comparison is strict in both directions. If equal keys were exchanged, a pass over
          // them would always report an exchange and the loop would not end.
          bool out = descending ? keyGreater(list[i + g].first, list[i].first)
                                : keyGreater(list[i].first, list[i + g].first);
          if (out) {
            std::swap(list[i], list[i + g]);
            exchanged = true;
          }
        }
      } while (exchanged);
    }
  }
  std::vector<int> ids;
  for (auto& [key, id] : list) ids.push_back(id);
  return ids;
}

// Keys drawn from few values, so equal keys and texts that begin one another are common.
std::string randomText(std::mt19937& rng) {
  static const char kAlphabet[] = {' ', 'A', 'B', 'a', '.', '\x7f', '\x80', '\xe9'};
  // The array is a list of characters without a closing null, so sizeof minus 1 is 7, the index of
  // the last one. Both bounds are included.
  std::uniform_int_distribution<int> length(0, 3), pick(0, sizeof kAlphabet - 1);
  std::string s;
  for (int i = length(rng); i > 0; --i) s += kAlphabet[pick(rng)];
  return s;
}
float randomNumber(std::mt19937& rng) {
  // -0.0f and 0 are different values that compare equal, and 2 is listed twice to make ties more
  // frequent. The largest floats test the ends of the range.
  static const float kValues[] = {-FLT_MAX, -3, -0.0f, 0, 0.5f, 1, 2, 2, 20, 1e30f, FLT_MAX};
  return kValues[std::uniform_int_distribution<int>(0, std::size(kValues) - 1)(rng)];
}

// The field a random roster is sorted by: the team text or the points.
template <typename K>
const K& keyField(const PlayerRecord& p);
// The general template has no body, so K must be text or float. K chooses the field and the key
// type of the reference list together.
template <>
const std::string& keyField<std::string>(const PlayerRecord& p) {
  return p.mlbTeam;
}
template <>
const float& keyField<float>(const PlayerRecord& p) {
  return p.totalPoints;
}

// Sorts a random full roster's slots 1 to n by one key and checks the result against the plain
// steps: the same order, records whole, in order, and the slots above n untouched.
template <typename K>
void checkRandomRoster(std::mt19937& rng, int n, Order order) {
  PlayerTable t;
  std::vector<std::pair<K, int>> keys;
  // Every slot is filled, also those above n, so that a change up there can be seen.
  for (int slot = 1; slot <= PlayerTable::kSlots; ++slot) {
    PlayerRecord& p = t[slot];
    p.ownerNumber = 1;
    p.mlbTeam = randomText(rng);
    p.totalPoints = randomNumber(rng);
    p.runs = static_cast<float>(slot);  // the record's identity
    // The reference list gets the first n keys alone, in slot order, just as the sort sees them.
    if (slot <= n) keys.push_back({keyField<K>(p), slot});
  }
  const PlayerTable before = t;
  GapExchangeSort(t, n, keyField<K>, order);

  std::vector<int> ids;
  for (int slot = 1; slot <= n; ++slot) {
    const int id = static_cast<int>(t[slot].runs);
    ids.push_back(id);
    // The identity tells which original record this should be; comparing all of it catches fields
    // left behind in an exchange.
    EXPECT_EQ(t[slot], before[id]) << "the record from slot " << id << " came apart";
    if (slot > 1) {
      const K& a = keyField<K>(t[slot - 1]);
      const K& b = keyField<K>(t[slot]);
      // Equal neighbours are allowed, so the test is that the wrong one is not strictly greater.
      EXPECT_FALSE(order == Order::kAscending ? keyGreater(a, b) : keyGreater(b, a))
          << "slots " << slot - 1 << " and " << slot << " are out of order";
    }
  }
  // This is stricter than the check above: records with equal keys must also stand exactly where
  // the plain steps put them.
  EXPECT_EQ(ids, referenceOrder(keys, order == Order::kDescending));
  for (int slot = n + 1; slot <= PlayerTable::kSlots; ++slot)
    EXPECT_EQ(t[slot], before[slot]) << "slot " << slot << " above " << n << " was touched";
}

TEST(GapExchangeSort, MatchesThePlainStepsOnRandomRosters) {
  std::mt19937 rng(20240601);
  std::uniform_int_distribution<int> size(0, kMaxPlayers);
  for (int round = 0; round < 400; ++round) {
    // Every small count first, then counts up to a full roster.
    const int n = round < 40 ? round : round < 44 ? kMaxPlayers : size(rng);
    // Order and key type together repeat every four rounds: text ascending, number ascending, text
    // descending, number descending. Rounds 40 to 43 therefore try a full roster once in each way.
    const Order order = round % 4 >= 2 ? Order::kDescending : Order::kAscending;
    const bool byText = round % 2 == 0;
    SCOPED_TRACE(::testing::Message()
                 << "round " << round << ", n " << n << ", " << (byText ? "text" : "number") << ", "
                 << (order == Order::kDescending ? "descending" : "ascending"));
    if (byText)
      checkRandomRoster<std::string>(rng, n, order);
    else
      checkRandomRoster<float>(rng, n, order);
    // The first bad round is enough; going on would bury its message.
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(GapExchangeSort, MatchesThePlainStepsOnRandomOwnerTables) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    // The count runs from an empty table up to kMaxOwners and then starts again at 0.
    const int n = round % (kMaxOwners + 1);
    const bool descending = round % 2 == 1;
    OwnerTable t;
    std::vector<std::pair<std::string, int>> names;
    std::vector<std::pair<float, int>> points;
    for (int slot = 1; slot <= n; ++slot) {
      // The team number holds the starting slot and serves as the record's identity.
      t[slot] = OwnerRecord{static_cast<float>(slot), randomText(rng), "", "", randomNumber(rng)};
      names.push_back({t[slot].ownerName, slot});
      points.push_back({t[slot].seasonPoints, slot});
    }
    const Order order = descending ? Order::kDescending : Order::kAscending;
    auto idsOf = [&](const OwnerTable& table) {
      std::vector<int> ids;
      for (int slot = 1; slot <= n; ++slot) ids.push_back(static_cast<int>(table[slot].teamNumber));
      return ids;
    };
    // Each sort gets its own copy of the unsorted table. Sorting by points after the sort by name
    // would begin from another order, and ties would no longer match the reference list, which is
    // in slot order.
    OwnerTable byName = t;
    GapExchangeSort(byName, n, nameOf, order);
    EXPECT_EQ(idsOf(byName), referenceOrder(names, descending)) << "round " << round;
    OwnerTable byPoints = t;
    GapExchangeSort(byPoints, n, seasonOf, order);
    EXPECT_EQ(idsOf(byPoints), referenceOrder(points, descending)) << "round " << round;
  }
}

}  // namespace
}  // namespace league
