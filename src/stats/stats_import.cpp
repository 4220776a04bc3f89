#include "stats/stats_import.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "console/answer.h"
#include "console/number_form.h"
#include "league/club_file.h"
#include "league/record_format.h"
#include "menu/master_files.h"
#include "menu/session.h"
#include "stats/per_day_files.h"

namespace league {
namespace {

// ---- The league's loads, without a screen or a keyboard --------------------------------

class NoKeys : public KeySource {
 public:
  int waitKey() override { throw LeagueError(kErrIllegalFunctionCall, "no keyboard"); }
  std::optional<int> pollKey() override { return std::nullopt; }
};

class NoPrinter : public PrinterPort {
 public:
  void send(unsigned char) override { throw LeagueError(kErrDeviceIo, "no printer"); }
};

// ---- Numbers -----------------------------------------------------------------------------

// Decimal values held exactly, in units of 10^-kDecimalPlaces. Every accepted cell is below
// 10^7 in size, so a sum of the rows a file of kMaxCsvBytes can hold stays far inside the
// 128-bit range.
__extension__ typedef __int128 Wide;
constexpr int kDecimalPlaces = 24;
constexpr int kMaxWholeDigits = 7;

Wide powerOfTen(int n) {
  Wide p = 1;
  while (n-- > 0) p *= 10;
  return p;
}
const Wide kUnit = powerOfTen(kDecimalPlaces);

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A number of the file held exactly, with a short way to the float of a whole one.
struct Exact {
  Wide units = 0;           // in units of 10^-kDecimalPlaces
  std::int64_t whole = 0;   // the value, when there is no fraction in it
  bool fractional = false;  // a fraction went into it (a sum of fractions may still be whole)
  Exact& operator+=(const Exact& other) {
    units += other.units;
    whole += other.whole;
    fractional = fractional || other.fractional;
    return *this;
  }
};

enum class CellFault { kNone, kNotANumber, kTooManyPlaces, kOutOfRange };

// A plain decimal: [+|-] digits [. digits], at least one digit. Empty is 0.
CellFault parseDecimal(std::string_view cell, Exact& value) {
  std::string_view s = trimmed(cell);
  value = Exact{};
  if (s.empty()) return CellFault::kNone;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  const std::size_t point = s.find('.');
  std::string_view whole = s.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : s.substr(point + 1);
  if (whole.empty() && fraction.empty()) return CellFault::kNotANumber;
  for (std::string_view part : {whole, fraction})
    for (char c : part)
      if (!isDigit(c)) return CellFault::kNotANumber;
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  if (static_cast<int>(whole.size()) > kMaxWholeDigits) return CellFault::kOutOfRange;
  if (static_cast<int>(fraction.size()) > kDecimalPlaces) return CellFault::kTooManyPlaces;
  std::int64_t wholeValue = 0;
  for (char c : whole) wholeValue = wholeValue * 10 + (c - '0');
  Wide units = static_cast<Wide>(wholeValue) * kUnit;
  Wide place = kUnit;
  for (char c : fraction) {
    place /= 10;
    units += place * (c - '0');
  }
  value.units = negative ? -units : units;
  value.whole = negative ? -wholeValue : wholeValue;
  value.fractional = !fraction.empty();
  return CellFault::kNone;
}

// The shortest plain decimal of the value: what the operator types for it.
std::string decimalText(Wide value) {
  const bool negative = value < 0;
  Wide units = negative ? -value : value;
  Wide whole = units / kUnit;
  Wide fraction = units % kUnit;
  std::string wholeDigits;
  do {
    wholeDigits.insert(wholeDigits.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
    whole /= 10;
  } while (whole != 0);
  std::string text = negative && units != 0 ? "-" + wholeDigits : wholeDigits;
  if (fraction != 0) {
    std::string digits(kDecimalPlaces, '0');
    for (int i = kDecimalPlaces - 1; i >= 0; --i) {
      digits[static_cast<std::size_t>(i)] =
          static_cast<char>('0' + static_cast<int>(fraction % 10));
      fraction /= 10;
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    text += "." + digits;
  }
  return text;
}

// The value a typed answer of this number gives. A whole number below 2^24 is that float
// exactly, however it is converted, so it needs no text.
float typedValue(const Exact& value) {
  constexpr std::int64_t kExactWhole = std::int64_t{1} << 24;
  if (!value.fractional && value.whole > -kExactWhole && value.whole < kExactWhole)
    return static_cast<float>(value.whole);
  return numberFromAnswer(decimalText(value.units));
}

std::string rangeText() {
  return "outside " + decimalText(static_cast<Wide>(kLowestStat) * kUnit) + " to " +
         decimalText(static_cast<Wide>(kHighestStat) * kUnit);
}

// ---- Columns and names -------------------------------------------------------------------

enum Stat { kAtBats, kRuns, kHits, kRbi, kHomeRuns, kWalks, kStrikeouts, kStatCount };
constexpr std::array<std::string_view, kStatCount> kStatColumns = {"ab", "r",  "h", "rbi",
                                                                   "hr", "bb", "so"};
// What a batter's and a pitcher's row give, in the order their forms ask for them.
constexpr std::array<Stat, 5> kBatterStats = {kAtBats, kRuns, kHits, kRbi, kHomeRuns};
constexpr std::array<Stat, 4> kPitcherStats = {kHits, kRuns, kWalks, kStrikeouts};

constexpr std::string_view kPitcherPosition = "P";

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A team or player name as it is matched: blanks at the ends dropped, repeated blanks made
// one, letters in upper case, and a double quote an apostrophe, as the league's files store
// one that was typed.
std::string matchKey(std::string_view name) {
  std::string key;
  bool blank = false;
  for (char c : trimmed(name)) {
    if (isBlank(c)) {
      blank = true;
      continue;
    }
    if (blank) key += ' ';
    blank = false;
    key += c == '"' ? '\'' : upper(c);
  }
  return key;
}

std::string lowerColumnName(std::string_view name) {
  std::string s(trimmed(name));
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

struct Columns {
  int team = -1;
  int player = -1;
  int pos = -1;
  std::array<int, kStatCount> stats;
};

Columns columnsOf(const CsvRow& header) {
  Columns columns;
  columns.stats.fill(-1);
  auto claim = [&](int& column, std::string_view name, int index) {
    if (column >= 0)
      throw ImportError(header.line, "the header row names column " + std::string(name) + " twice");
    column = index;
  };
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const std::string name = lowerColumnName(header.fields[i]);
    const int index = static_cast<int>(i);
    if (name == "team") claim(columns.team, name, index);
    if (name == "player") claim(columns.player, name, index);
    if (name == "pos") claim(columns.pos, name, index);
    for (int s = 0; s < kStatCount; ++s)
      if (name == kStatColumns[static_cast<std::size_t>(s)])
        claim(columns.stats[static_cast<std::size_t>(s)], name, index);
  }
  for (auto [column, name] : {std::pair{columns.team, "team"}, {columns.player, "player"}})
    if (column < 0)
      throw ImportError(header.line, std::string("the header row has no column ") + name +
                                         " (the columns needed are team and player)");
  return columns;
}

// A cell in a message: at most 40 bytes of it (cut before a character, not inside one), and
// every control byte written as \xNN, so that a huge or hostile cell is never repeated whole
// or raw on the terminal.
constexpr std::size_t kLongestQuote = 40;
std::string quoted(std::string_view s) {
  std::string_view shown = s;
  if (shown.size() > kLongestQuote) {
    std::size_t cut = kLongestQuote;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    shown = s.substr(0, cut);
  }
  std::string out = "\"";
  for (unsigned char c : shown) {
    if (c < 0x20 || c == 0x7f) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  if (shown.size() < s.size()) out += " (" + std::to_string(s.size()) + " bytes, cut short)";
  return out;
}

// ---- The day -----------------------------------------------------------------------------

// Where a roster entry's rows are gathered.
struct Gathered {
  bool any = false;
  int lastLine = 0;
  int rows = 0;
  std::array<Exact, kStatCount> batterSums{};  // a batter: the rows' numbers added up exactly
  std::vector<std::array<float, 4>> pitchers;  // a staff: each pitcher's four typed values
};

// A team text of the file as it is matched: the key of the club it stands for, or of the text
// itself when it is no club's.
struct FileTeam {
  std::string key;
  bool known = false;  // a club of the list, or a roster entry's team
  int firstLine = 0;
  int rows = 0;
  int skipped = 0;
};

class Day {
 public:
  Day(const LoadedLeague& league, const CsvFile& csv) : league_(league), csv_(csv) {
    gathered_.resize(static_cast<std::size_t>(league.playerCount) + 1);
    for (int slot = 1; slot <= league.playerCount; ++slot) {
      const PlayerRecord& p = league.players[slot];
      const std::string team = rosterTeamKey(p.mlbTeam);
      rosterTeams_.insert(team);
      if (scoringRuleFor(p) == ScoringRule::kPitching) {
        staffs_[team].push_back(slot);
      } else {
        batters_[team + '\n' + matchKey(p.playerName)].push_back(slot);
      }
    }
  }

  ImportedDay run(std::string_view gameDate) {
    const Columns columns = columnsOf(csv_.header);
    std::vector<FileTeam*> rowTeams = teamsOf(columns);
    for (std::size_t i = 0; i < csv_.rows.size(); ++i) gather(csv_.rows[i], *rowTeams[i], columns);
    ImportedDay day;
    DaySummary& summary = day.summary;
    summary.gameDate = std::string(gameDate);
    summary.rows = static_cast<int>(csv_.rows.size());
    summary.skippedRows = skipped_;
    for (const std::string_view text : teamOrder_) {
      const FileTeam& t = teams_.at(text);
      if (!t.known) summary.unknownTeams.emplace_back(std::string(text), t.skipped);
    }
    if (skipped_ == summary.rows)
      throw ImportError(0, summary.rows == 0 ? std::string("the file has no rows below its header")
                                             : "none of its " + std::to_string(summary.rows) +
                                                   " rows matches a rostered player");
    checkBatterSums();
    enterTheDay(day);
    return day;
  }

 private:
  const std::string& cell(const CsvRow& row, int column) const {
    return row.fields[static_cast<std::size_t>(column)];
  }

  std::array<Exact, kStatCount> numbersOf(const CsvRow& row, const Columns& columns) const {
    std::array<Exact, kStatCount> values{};
    for (int s = 0; s < kStatCount; ++s) {
      const int column = columns.stats[static_cast<std::size_t>(s)];
      if (column < 0) continue;
      const std::string& text = cell(row, column);
      Exact& value = values[static_cast<std::size_t>(s)];
      auto where = [&] {
        return "column " + std::string(kStatColumns[static_cast<std::size_t>(s)]) + ": " +
               quoted(text);
      };
      switch (parseDecimal(text, value)) {
        case CellFault::kNone:
          break;
        case CellFault::kNotANumber:
          throw ImportError(row.line, where() + " is not a number");
        case CellFault::kTooManyPlaces:
          throw ImportError(row.line, where() + " has more than " + std::to_string(kDecimalPlaces) +
                                          " decimal places");
        case CellFault::kOutOfRange:
          throw ImportError(row.line, where() + " is " + rangeText());
      }
      if (!statInRange(typedValue(value)))
        throw ImportError(row.line, where() + " is " + rangeText());
    }
    return values;
  }

  // The key a club of the list has: one per club, whichever of its names is used.
  static std::string clubKey(std::size_t club) { return "\x01" + std::to_string(club); }

  std::string rosterTeamKey(const std::string& text) const {
    const ClubList& clubs = league_.clubs;
    if (std::optional<std::size_t> club = clubs.findText(text)) return clubKey(*club);
    if (std::optional<std::size_t> club = clubs.find(text)) return clubKey(*club);
    return matchKey(text);
  }

  // Each row's team, every distinct text of the file worked out once. A code that stands for
  // two clubs in different tables is resolved by the table the file's other codes come from.
  std::vector<FileTeam*> teamsOf(const Columns& columns) {
    std::vector<FileTeam*> rowTeams;
    rowTeams.reserve(csv_.rows.size());
    for (const CsvRow& row : csv_.rows) {
      const std::string_view text = cell(row, columns.team);
      auto [it, added] = teams_.try_emplace(text);
      if (added) {
        it->second.firstLine = row.line;
        teamOrder_.push_back(text);
      }
      ++it->second.rows;
      rowTeams.push_back(&it->second);
    }
    const ClubList& clubs = league_.clubs;
    // The tables of the codes that name one club and come from one table only.
    int votes[2] = {0, 0};
    std::vector<std::string_view> shared;
    for (const std::string_view text : teamOrder_) {
      FileTeam& t = teams_.at(text);
      const std::vector<ClubList::Match> matches = clubs.matches(text);
      if (matches.size() > 1) {
        shared.push_back(text);
        continue;
      }
      if (matches.size() == 1) {
        const ClubList::Match& m = matches.front();
        t.key = clubKey(m.club);
        t.known = true;
        if (!m.byName && m.tables == kLeagueCodes) votes[0] += t.rows;
        if (!m.byName && m.tables == kRetrosheetCodes) votes[1] += t.rows;
        continue;
      }
      t.key = matchKey(text);
      t.known = rosterTeams_.count(t.key) > 0;
    }
    const unsigned table = votes[0] > 0 && votes[1] == 0   ? kLeagueCodes
                           : votes[1] > 0 && votes[0] == 0 ? kRetrosheetCodes
                                                           : kNotACode;
    for (const std::string_view text : shared) {
      FileTeam& t = teams_.at(text);
      const std::optional<std::size_t> club =
          table == kNotACode ? std::nullopt : clubs.find(text, table);
      if (!club) {
        std::string which;
        for (const ClubList::Match& m : clubs.matches(text))
          which += (which.empty() ? "" : " or ") + quoted(clubs[m.club].text);
        throw ImportError(t.firstLine,
                          "team " + quoted(text) + " can be " + which +
                              ", and the file's other teams do not tell which table of "
                              "codes it uses");
      }
      t.key = clubKey(*club);
      t.known = true;
    }
    return rowTeams;
  }

  void gather(const CsvRow& row, FileTeam& fileTeam, const Columns& columns) {
    const std::array<Exact, kStatCount> numbers = numbersOf(row, columns);
    const bool pitcher = columns.pos >= 0 && matchKey(cell(row, columns.pos)) == kPitcherPosition;
    const std::string& team = fileTeam.key;
    const std::vector<int>* slots = nullptr;
    if (pitcher) {
      auto it = staffs_.find(team);
      if (it != staffs_.end()) slots = &it->second;
    } else {
      auto it = batters_.find(team + '\n' + matchKey(cell(row, columns.player)));
      if (it != batters_.end()) slots = &it->second;
    }
    if (slots == nullptr) {
      ++skipped_;
      ++fileTeam.skipped;
      return;
    }
    if (slots->size() > 1) {
      const std::string what = pitcher ? "the pitcher of team " + quoted(cell(row, columns.team))
                                       : "player " + quoted(cell(row, columns.player)) +
                                             " of team " + quoted(cell(row, columns.team));
      throw ImportError(row.line, what + " matches " + std::to_string(slots->size()) +
                                      " roster entries, in roster places " +
                                      std::to_string((*slots)[0]) + " and " +
                                      std::to_string((*slots)[1]));
    }
    Gathered& g = gathered_[static_cast<std::size_t>(slots->front())];
    g.any = true;
    g.lastLine = row.line;
    ++g.rows;
    if (pitcher) {
      std::array<float, 4> typed{};
      for (std::size_t i = 0; i < kPitcherStats.size(); ++i)
        typed[i] = typedValue(numbers[static_cast<std::size_t>(kPitcherStats[i])]);
      g.pitchers.push_back(typed);
    } else {
      for (Stat s : kBatterStats)
        g.batterSums[static_cast<std::size_t>(s)] += numbers[static_cast<std::size_t>(s)];
    }
  }

  // A batter's sums are what the operator types, so they must lie in the range too.
  void checkBatterSums() const {
    for (int slot = 1; slot <= league_.playerCount; ++slot) {
      const Gathered& g = gathered_[static_cast<std::size_t>(slot)];
      if (!g.any || g.rows < 2 || !g.pitchers.empty()) continue;
      for (Stat s : kBatterStats) {
        const Exact& sum = g.batterSums[static_cast<std::size_t>(s)];
        if (statInRange(typedValue(sum))) continue;
        const PlayerRecord& p = league_.players[slot];
        throw ImportError(
            g.lastLine, "column " + std::string(kStatColumns[static_cast<std::size_t>(s)]) +
                            ": the " + std::to_string(g.rows) + " rows of " + quoted(p.playerName) +
                            " of " + quoted(p.mlbTeam) + " add up to " + decimalText(sum.units) +
                            ", " + rangeText());
      }
    }
  }

  // The stats-entry run, entry by entry in roster order, as the forms take the numbers.
  void enterTheDay(ImportedDay& day) const {
    OwnerTable owners = league_.owners;
    PlayerTable players = league_.players;
    DailyOwnerPoints dailyOwnerPoints;
    for (int slot = 1; slot <= league_.ownerCount; ++slot) dailyOwnerPoints[slot] = 0;
    for (int slot = 1; slot <= league_.playerCount; ++slot) {
      const Gathered& g = gathered_[static_cast<std::size_t>(slot)];
      if (!g.any) continue;
      PlayerRecord& player = players[slot];
      EntryValues entry;
      if (scoringRuleFor(player) == ScoringRule::kPitching) {
        for (const std::array<float, 4>& pitcher : g.pitchers) {
          for (std::size_t i = 0; i < pitcher.size(); ++i)
            addStat(player, entry, kPitcherFormFields[i], pitcher[i]);
          addPitcherPoints(entry, pitcher[0], pitcher[1], pitcher[2], pitcher[3]);
        }
      } else {
        for (std::size_t i = 0; i < kBatterStats.size(); ++i)
          addStat(player, entry, kBattingFormFields[i],
                  typedValue(g.batterSums[static_cast<std::size_t>(kBatterStats[i])]));
        scoreBattingEntry(entry);
      }
      creditEntry(player, entry.points, owners, dailyOwnerPoints);
      day.statsFile += statsEntryLines(statsEntryOf(player, entry));

      const std::optional<int> ownerSlot = ownerSlotOf(player);
      day.summary.entries.push_back(
          CreditedEntry{slot, player, entry, static_cast<int>(g.pitchers.size()), g.rows,
                        player.positionCode != kNoOwnerCreditCode && ownerSlot &&
                            *ownerSlot <= league_.ownerCount});
    }
    day.dailyTotals =
        dailyTotalsFileBytes(day.summary.gameDate, owners, dailyOwnerPoints, league_.ownerCount);
    day.ownerMaster = ownerFileBytes(owners, league_.ownerCount);
    day.playerMaster = playerFileBytes(players, league_.playerCount, Split::kUpdate);
    for (int slot = 1; slot <= league_.ownerCount; ++slot)
      day.summary.owners.push_back(OwnerDay{owners[slot].teamNumber, owners[slot].ownerName,
                                            owners[slot].teamName, dailyOwnerPoints[slot]});
  }

  const LoadedLeague& league_;
  const CsvFile& csv_;
  std::unordered_map<std::string, std::vector<int>> staffs_;   // by team
  std::unordered_map<std::string, std::vector<int>> batters_;  // by team and name
  std::vector<Gathered> gathered_;                             // by PlayerTable slot
  std::unordered_set<std::string> rosterTeams_;                // the roster's team keys
  std::unordered_map<std::string_view, FileTeam> teams_;       // by the file's text
  std::vector<std::string_view> teamOrder_;                    // as the file first gives them
  int skipped_ = 0;
};

// A load's error numbers as the file's own message.
template <typename Load>
int loadMasterFile(const DataFile& file, Load load) {
  try {
    return load();
  } catch (const LeagueError& e) {
    const std::string name = file.name;
    switch (e.number) {
      case kErrFileNotFound:
        throw LeagueFilesError(name +
                               " is missing: this folder holds no league (a season starts "
                               "with NEW YEAR)");
      case kErrPastEndOfFile:
        throw LeagueFilesError(name + " ends before its last record: the file is damaged");
      default:
        throw LeagueFilesError(name + " cannot be read: " + e.what());
    }
  }
}

std::string shown(float x) {
  std::string s = displayNumber(x);
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

LoadedLeague loadLeague(FileStore& files) {
  NoKeys keys;
  NoDisplay display;
  Console console(keys, display);
  NoPrinter port;
  Printer printer(port);
  Session s(console, printer, files);
  LoadedLeague league;
  league.ownerCount = loadMasterFile(kOwnerMaster, [&] { return loadOwners(s); });
  if (league.ownerCount == 0) throw LeagueFilesError("OWNERMAS holds no owners");
  league.playerCount = loadMasterFile(kPlayerMaster, [&] { return loadPlayers(s); });
  if (league.playerCount == 0) throw LeagueFilesError("TMPLAYER holds no players");
  try {
    league.clubs = loadClubList(files);
  } catch (const LeagueError& e) {
    throw LeagueFilesError(std::string(kClubFileName) + " cannot be read: " + e.what());
  }
  league.owners = std::move(s.owners);
  league.players = std::move(s.players);
  return league;
}

ImportedDay importDay(const LoadedLeague& league, const CsvFile& csv, std::string_view gameDate) {
  return Day(league, csv).run(gameDate);
}

std::string daySummaryText(const DaySummary& summary) {
  std::string out = "day " + quoted(summary.gameDate) + ": " +
                    std::to_string(summary.entries.size()) + " roster " +
                    (summary.entries.size() == 1 ? "entry" : "entries") + " credited from " +
                    std::to_string(summary.rows - summary.skippedRows) + " of " +
                    std::to_string(summary.rows) + " rows\n";
  out += "owners' points for the day:\n";
  for (const OwnerDay& o : summary.owners)
    out += "  " + shown(o.teamNumber) + " " + o.ownerName + " (" + o.teamName +
           "): " + shown(o.points) + "\n";
  out += "roster entries credited:\n";
  for (const CreditedEntry& e : summary.entries) {
    const EntryValues& v = e.values;
    out += "  " + e.player.playerName + " (" + e.player.mlbTeam + "), owner " +
           shown(e.player.ownerNumber);
    if (!e.ownerCredited) out += ", no owner credit";
    out += ": ";
    if (e.pitchers > 0) {
      out += std::to_string(e.pitchers) + (e.pitchers == 1 ? " pitcher" : " pitchers") + ", H " +
             shown(v.hits) + ", R " + shown(v.runs) + ", BB " + shown(v.walks) + ", SO " +
             shown(v.atBatsOrStrikeouts);
    } else {
      out += "AB " + shown(v.atBatsOrStrikeouts) + ", R " + shown(v.runs) + ", H " + shown(v.hits) +
             ", RBI " + shown(v.rbi) + ", HR " + shown(v.homeRuns);
    }
    out += "; " + shown(v.points) + " points\n";
  }
  int unknownRows = 0;
  for (const auto& [text, rows] : summary.unknownTeams) {
    out += "rows skipped, team " + quoted(text) +
           " is no club of the league's list: " + std::to_string(rows) + "\n";
    unknownRows += rows;
  }
  out +=
      "rows skipped as not rostered: " + std::to_string(summary.skippedRows - unknownRows) + "\n";
  return out;
}

std::optional<std::string> dailyTotalsDate(std::string_view bytes) {
  try {
    RecordReader in{std::string(bytes)};
    return in.readText();
  } catch (const LeagueError&) {
    return std::nullopt;
  }
}

std::optional<std::string> gameDateFault(std::string_view date) {
  for (char c : date) {
    if (c < 32 || c > 126) return "a date holds printable characters only";
    if (c == '"') return "a date cannot hold a double quote";
  }
  // A date with a comma or a leading blank is typed inside double quotes.
  const bool inQuotes =
      date.find(',') != std::string_view::npos || (!date.empty() && date[0] == ' ');
  const std::size_t longest = kMaxAnswerLength - (inQuotes ? 2 : 0);
  if (date.size() > longest)
    return "a date is at most " + std::to_string(longest) + " characters long";
  return std::nullopt;
}

}  // namespace league
