// The import against the stats-entry run itself: random leagues and random days, each day
// once typed into the run through its real dialogue and once imported from a CSV file of the
// same numbers. The four files the two leave must be the same, byte for byte.
//
// The days have pitching staffs of several pitchers, batters with one or more rows, code "I"
// players, code "P" players who are not a staff, owners who are not on file, rows that match
// no one, names in other cases and blanks, fractions whose float sums differ from their
// decimal sums, and numbers written as spreadsheets write them.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "league/record_format.h"
#include "menu/master_files.h"
#include "stats/csv_reader.h"
#include "stats/stats_entry.h"
#include "stats/stats_import.h"
#include "support/dialogue.h"

namespace league::testing {
namespace {

const char* const kTeams[] = {"ATLANTA BRAVES", "BOSTON RED SOX",      "CHICAGO CUBS",
                              "NEW YORK METS",  "ST. LOUIS CARDINALS", "TEXAS RANGERS"};

// A number of thousandths, so that the test adds the rows up exactly on its own.
using Milli = std::int64_t;

// The shortest plain decimal of a number of thousandths: what the operator types.
std::string typedText(Milli m) {
  const bool negative = m < 0;
  const Milli a = negative ? -m : m;
  std::string s = std::to_string(a / 1000);
  if (a % 1000 != 0) {
    std::string frac = std::to_string(1000 + a % 1000).substr(1);
    frac.erase(frac.find_last_not_of('0') + 1);
    s += "." + frac;
  }
  return negative ? "-" + s : s;
}

enum Stat { kAb, kR, kH, kRbi, kHr, kBb, kSo, kStats };
const char* const kStatNames[] = {"ab", "r", "h", "rbi", "hr", "bb", "so"};

struct Row {
  std::string team;
  std::string player;
  std::string pos;
  Milli numbers[kStats] = {};
  int slot = 0;  // the roster entry it is meant for; 0 for none
  bool pitcher = false;
};

class RandomDay {
 public:
  explicit RandomDay(unsigned seed) : rng_(seed) {}

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool chance(int percent) { return pick(1, 100) <= percent; }

  void makeLeague() {
    ownerCount = pick(1, 6);
    owners.clear();
    for (int t = 1; t <= ownerCount; ++t)
      owners.push_back(OwnerRecord{static_cast<float>(t), "OWNER " + std::to_string(t), "555-0100",
                                   "TEAM " + std::to_string(t), seasonNumber()});
    players.clear();
    const int teams = pick(1, 6);
    for (int team = 0; team < teams; ++team) {
      if (chance(75)) players.push_back(player("P", "PITCHING STAFF", kTeams[team]));
      const int batters = pick(0, chance(10) ? 30 : 6);
      for (int b = 1; b <= batters; ++b) {
        const int kind = pick(1, 10);
        const char* code = kind <= 6 ? "R" : kind <= 9 ? "I" : "P";
        // Now and then a name stored in lower case or with a double blank.
        std::string name = "PLAYER " + std::string(1, char('A' + team)) + " " + std::to_string(b);
        if (chance(10))
          for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (chance(10)) name.insert(name.find(' '), " ");
        players.push_back(player(code, name, kTeams[team]));
      }
    }
    if (players.empty()) players.push_back(player("R", "ONLY ONE", kTeams[0]));
  }

  // A day of rows for about half the roster, with rows for no one among them, in random order.
  void makeRows() {
    rows.clear();
    for (std::size_t i = 0; i < players.size(); ++i) {
      if (!chance(50)) continue;
      const PlayerRecord& p = players[i];
      const int slot = static_cast<int>(i) + 1;
      const bool staff = scoringRuleFor(p) == ScoringRule::kPitching;
      const int count = staff ? pick(1, 4) : chance(70) ? 1 : pick(2, 3);
      for (int n = 0; n < count; ++n) {
        Row r;
        r.slot = slot;
        r.pitcher = staff;
        r.team = p.mlbTeam;
        r.player = staff ? "PITCHER " + std::to_string(n + 1) : p.playerName;
        r.pos = staff ? "P" : pickOf({"SS", "1B", "", "DH", "of"});
        for (Milli& m : r.numbers) m = stat(count);
        rows.push_back(r);
      }
    }
    if (rows.empty()) {
      Row r;
      r.slot = 1;
      r.pitcher = scoringRuleFor(players[0]) == ScoringRule::kPitching;
      r.team = players[0].mlbTeam;
      r.player = players[0].playerName;
      r.pos = r.pitcher ? "P" : "";
      r.numbers[kAb] = 4000;
      rows.push_back(r);
    }
    for (int n = pick(0, 4); n > 0; --n) {
      Row r;
      r.team = pickOf({"ATLANTA BRAVES", "MONTREAL EXPOS", "CHICAGO CUBS"});
      r.player = "NOBODY " + std::to_string(n);
      // A pitcher of a team without a staff, or a batter who is not on the roster.
      r.pos = chance(50) ? "P" : "C";
      if (r.pos == "P") r.team = "MONTREAL EXPOS";
      r.numbers[kH] = 1000;
      rows.push_back(r);
    }
    std::shuffle(rows.begin(), rows.end(), rng_);
  }

  std::string makeDate() {
    return chance(50) ? "JUNE " + std::to_string(pick(1, 30)) + ", 1991"
                      : "D" + std::to_string(pick(1, 999));
  }

  // The CSV file: columns in any order and case, an ignored column, blanks and cases in the
  // names, numbers as spreadsheets write them.
  std::string csv() {
    std::vector<std::string> columns = {"team", "player", "pos"};
    for (int s = 0; s < kStats; ++s) columns.push_back(kStatNames[s]);
    if (chance(50)) columns.push_back("notes");
    std::shuffle(columns.begin(), columns.end(), rng_);
    const std::string end = chance(50) ? "\r\n" : "\n";
    std::string out = chance(20) ? "\xEF\xBB\xBF" : "";
    for (std::size_t c = 0; c < columns.size(); ++c)
      out += (c ? "," : "") + field(chance(30) ? scrambledCase(columns[c]) : columns[c]);
    out += end;
    for (const Row& r : rows) {
      for (std::size_t c = 0; c < columns.size(); ++c) {
        out += c ? "," : "";
        const std::string& name = columns[c];
        if (name == "team")
          out += field(looseName(r.team));
        else if (name == "player")
          out += field(looseName(r.player));
        else if (name == "pos")
          out += field(r.pos == "P" ? pickOf({"P", "p", " P "}) : r.pos);
        else if (name == "notes")
          out += field("a note, \"quoted\"");
        else
          for (int s = 0; s < kStats; ++s)
            if (name == kStatNames[s]) out += field(writtenNumber(r.numbers[s]));
      }
      out += end;
    }
    if (chance(30)) out += end;
    return out;
  }

  // The operator's keys for the same day: the date, then every roster entry with rows in
  // roster order, its pitchers in file order.
  std::string keys(const std::string& date) {
    std::string k = date.find(',') != std::string::npos ? "\"" + date + "\"\r" : date + "\r";
    int current = 1;
    const int last = static_cast<int>(players.size());
    bool ended = false;
    for (int slot = 1; slot <= last; ++slot) {
      std::vector<const Row*> mine;
      for (const Row& r : rows)
        if (r.slot == slot) mine.push_back(&r);
      if (mine.empty()) continue;
      for (; current < slot; ++current) k += "N\r";
      k += "\r";
      if (scoringRuleFor(players[static_cast<std::size_t>(slot) - 1]) == ScoringRule::kPitching) {
        for (std::size_t n = 0; n < mine.size(); ++n) {
          for (Stat s : {kH, kR, kBb, kSo}) k += typedText(mine[n]->numbers[s]) + "\r";
          k += n + 1 < mine.size() ? "Y\r" : pickOf({"N\r", "y\r", "\r"});
        }
      } else {
        for (Stat s : {kAb, kR, kH, kRbi, kHr}) {
          Milli sum = 0;
          for (const Row* r : mine) sum += r->numbers[s];
          k += typedText(sum) + "\r";
        }
      }
      if (slot == last) {
        ended = true;
        break;
      }
      k += "Y\r";
      current = slot + 1;
    }
    if (!ended) k += "X\r";
    return k;
  }

  int ownerCount = 0;
  std::vector<OwnerRecord> owners;
  std::vector<PlayerRecord> players;
  std::vector<Row> rows;

 private:
  std::string pickOf(std::initializer_list<const char*> choices) {
    return *(choices.begin() + pick(0, static_cast<int>(choices.size()) - 1));
  }

  float seasonNumber() {
    if (chance(20)) return static_cast<float>(pick(0, 400)) + 0.1f;
    return static_cast<float>(pick(-20, 900));
  }

  PlayerRecord player(const char* code, std::string name, const char* team) {
    // Now and then an owner number with no owner on file: the credit goes nowhere.
    const int owner = chance(5) ? std::min(20, ownerCount + 1) : pick(1, ownerCount);
    return PlayerRecord{static_cast<float>(owner),
                        code,
                        std::move(name),
                        team,
                        seasonNumber(),
                        seasonNumber(),
                        seasonNumber(),
                        seasonNumber(),
                        seasonNumber(),
                        seasonNumber(),
                        seasonNumber()};
  }

  // One row's number: small whole numbers mostly, some fractions, negatives and, for a
  // single row, the ends of the range.
  Milli stat(int rowsOfTheEntry) {
    const int kind = pick(1, 20);
    if (kind <= 12) return 1000 * pick(0, 6);
    if (kind <= 14) return 1000 * pick(-15, -1);
    if (kind <= 17) return fraction();
    if (rowsOfTheEntry == 1) return chance(50) ? 1000 * 1000 : -50 * 1000;
    return 1000 * pick(100, 300);
  }
  Milli fraction() {
    const Milli choices[] = {100, 300, 250, 333, 1, 1100, 2750, 999, 600};
    return choices[pick(0, 8)] * (chance(20) ? -1 : 1);
  }

  // The same number as a spreadsheet may write it: blank for 0, a plus sign, leading or
  // trailing zeros, blanks around it.
  std::string writtenNumber(Milli m) {
    const std::string plain = typedText(m);
    switch (pick(1, 12)) {
      case 1:
        return m == 0 ? "" : plain;
      case 2:
        return m >= 0 ? "+" + plain : plain;
      case 3:
        return m >= 0 ? "00" + plain : plain;
      case 4:
        return plain.find('.') == std::string::npos ? plain + ".000" : plain + "00";
      case 5:
        return " " + plain + " ";
      default:
        return plain;
    }
  }

  std::string scrambledCase(std::string s) {
    for (char& c : s)
      if (chance(50)) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }
  std::string looseName(const std::string& name) {
    std::string s;
    for (char c : name) {
      s += chance(30) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
      if (c == ' ' && chance(20)) s += "  ";
    }
    if (chance(20)) s = "  " + s;
    if (chance(20)) s += " ";
    return s;
  }
  std::string field(const std::string& text) {
    const bool needsQuotes = text.find_first_of(",\"\r\n") != std::string::npos;
    if (!needsQuotes && !chance(20)) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
  }

  std::mt19937 rng_;
};

class ImportAgainstTheRun : public DialogueTest {
 protected:
  void writeLeague(TempDir& into, const RandomDay& day) {
    OwnerTable o;
    for (std::size_t i = 0; i < day.owners.size(); ++i) o[static_cast<int>(i) + 1] = day.owners[i];
    PlayerTable p;
    for (std::size_t i = 0; i < day.players.size(); ++i)
      p[static_cast<int>(i) + 1] = day.players[i];
    into.write("OWNERMAS", ownerFileBytes(o, static_cast<int>(day.owners.size())));
    into.write("TMPLAYER", playerFileBytes(p, static_cast<int>(day.players.size()), Split::kEntry));
    into.write("TMSTATS.TMP", "");
    into.write("DAILYTOT.TMP", "\"YESTERDAY\"\r\n0,\"\",\"\",0\r\n");
  }
};

TEST_F(ImportAgainstTheRun, RandomDaysLeaveTheSameFourFilesAsTypingThem) {
  constexpr unsigned kDays = 300;
  int pitchersSeen = 0, doublesSeen = 0, skippedSeen = 0;
  for (unsigned seed = 1; seed <= kDays; ++seed) {
    RandomDay day(seed);
    day.makeLeague();
    day.makeRows();
    const std::string date = day.makeDate();
    const std::string csv = day.csv();
    SCOPED_TRACE("day " + std::to_string(seed) + "\n" + csv);

    TempDir imported;
    writeLeague(imported, day);
    PosixFileStore importStore(imported.path());
    const ImportedDay result = importDay(loadLeague(importStore), readCsv(csv), date);

    writeLeague(dir, day);
    keys.type(day.keys(date));
    enterGameStats(session);
    ASSERT_TRUE(keys.empty()) << keys.left() << " keys left";

    EXPECT_EQ(result.statsFile, dir.read("TMSTATS.TMP"));
    EXPECT_EQ(result.dailyTotals, dir.read("DAILYTOT.TMP"));
    EXPECT_EQ(result.ownerMaster, dir.read("OWNERMAS"));
    EXPECT_EQ(result.playerMaster, dir.read("TMPLAYER"));
    if (HasFailure()) break;

    for (const CreditedEntry& e : result.summary.entries) {
      pitchersSeen += e.pitchers > 1;
      doublesSeen += e.pitchers == 0 && e.rows > 1;
    }
    skippedSeen += result.summary.skippedRows > 0;
  }
  // The days did hold what they are meant to try.
  EXPECT_GT(pitchersSeen, 50);
  EXPECT_GT(doublesSeen, 50);
  EXPECT_GT(skippedSeen, 50);
}

// Where float sums and decimal sums part: three rows of 1.1 are the 3.3 the operator types,
// not 1.1f + 1.1f + 1.1f.
TEST(ImportNumbers, ABattersRowsAreAddedUpInDecimalAsTheOperatorWould) {
  LoadedLeague league;
  league.owners[1] = OwnerRecord{1, "ABLE", "", "ACES", 0};
  league.ownerCount = 1;
  league.players[1] = PlayerRecord{1, "R", "JONES", "BOSTON RED SOX"};
  league.playerCount = 1;
  const ImportedDay day =
      importDay(league,
                readCsv("team,player,r\nBOSTON RED SOX,JONES,1.1\nBOSTON RED SOX,JONES,1.10\n"
                        "BOSTON RED SOX,JONES,+01.1\n"),
                "D");
  ASSERT_NE(1.1f + 1.1f + 1.1f, 3.3f);
  EXPECT_EQ(day.summary.entries.at(0).values.runs, 3.3f);
}

}  // namespace
}  // namespace league::testing
