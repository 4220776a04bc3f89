#include "stats/stats_import.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>

#include "console/answer.h"
#include "console/number_form.h"
#include "console/text_fold.h"
#include "league/club_file.h"
#include "league/quoted_text.h"
#include "league/record_format.h"
#include "menu/headless_session.h"
#include "menu/master_files.h"
#include "menu/session.h"
#include "stats/per_day_files.h"

namespace league {
namespace {

// ---- Numbers -----------------------------------------------------------------------------

// Decimal values held exactly, in units of 10^-kDecimalPlaces. Every accepted cell is below
// 10^7 in size, so a sum of the rows a file of kMaxCsvBytes can hold stays far inside the
// 128-bit range.
__extension__ typedef __int128 Wide;
// With 24 places the largest cell is just under 10^31 units. A signed 128-bit number reaches about
// 1.7 * 10^38, which leaves room for more than ten million such cells in one sum.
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
  // whole counts only while fractional is false, and the flag never clears. Adding 0.5 and 0.5
  // gives units of exactly one, but whole stays 0, so typedValue must go by the units.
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
  // Reset before any test, so an empty cell gives 0 and a faulty one leaves no earlier value
  // behind.
  value = Exact{};
  if (s.empty()) return CellFault::kNone;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Splits at the first point only. A second one, as in 1.2.3, stays in the fraction and fails the
  // digit test; "5." and ".5" pass, while a lone sign or a lone point has no digit and is refused.
  const std::size_t point = s.find('.');
  std::string_view whole = s.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : s.substr(point + 1);
  if (whole.empty() && fraction.empty()) return CellFault::kNotANumber;
  for (std::string_view part : {whole, fraction})
    for (char c : part)
      if (!isDigit(c)) return CellFault::kNotANumber;
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  // Zeros that carry no value are gone by now, so 0007.500 counts as one whole digit and one
  // decimal place. The limit also keeps the products below far from overflow.
  if (static_cast<int>(whole.size()) > kMaxWholeDigits) return CellFault::kOutOfRange;
  if (static_cast<int>(fraction.size()) > kDecimalPlaces) return CellFault::kTooManyPlaces;
  std::int64_t wholeValue = 0;
  for (char c : whole) wholeValue = wholeValue * 10 + (c - '0');
  Wide units = static_cast<Wide>(wholeValue) * kUnit;
  Wide place = kUnit;
  // For .25, place goes to 10^23 and then 10^22, giving 2 * 10^23 + 5 * 10^22 units. With at most
  // 24 digits place never falls below 1, so each division is exact.
  for (char c : fraction) {
    place /= 10;
    units += place * (c - '0');
  }
  // The sign is applied to both forms, but whole cannot carry it for -0.5, where it is 0; the
  // units do.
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
  // Runs at least once, so that a value below one still gets its leading 0, as in 0.5.
  do {
    wholeDigits.insert(wholeDigits.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
    whole /= 10;
  } while (whole != 0);
  std::string text = negative && units != 0 ? "-" + wholeDigits : wholeDigits;
  if (fraction != 0) {
    // Filled from the right, so the zeros after the point keep their places: 0.05 gives the digits
    // 05 followed by zeros, and the erase below then cuts it to 05. The fraction is not 0 here, so
    // a digit to stop at is found.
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
  // A float holds every whole number up to 2^24, 16777216. One cell has at most seven whole digits
  // and stays below that; only a sum of rows could reach it. Fractions take the text path, so they
  // are rounded by the same conversion as a typed answer.
  constexpr std::int64_t kExactWhole = std::int64_t{1} << 24;
  if (!value.fractional && value.whole > -kExactWhole && value.whole < kExactWhole)
    return static_cast<float>(value.whole);
  return numberFromAnswer(decimalText(value.units));
}

// Completes a message such as "is outside -50 to 1000". The limits are turned into whole numbers
// before they are scaled, so a limit with a fraction would be shown without it.
std::string rangeText() {
  return "outside " + decimalText(static_cast<Wide>(kLowestStat) * kUnit) + " to " +
         decimalText(static_cast<Wide>(kHighestStat) * kUnit);
}

// ---- Names and clubs ---------------------------------------------------------------------

// What a batter's and a pitcher's line give, in the order their forms ask for them.
constexpr std::array<BoxStat, 5> kBatterStats = {kBoxAtBats, kBoxRuns, kBoxHits, kBoxRbi,
                                                 kBoxHomeRuns};
constexpr std::array<BoxStat, 4> kPitcherStats = {kBoxHits, kBoxRuns, kBoxWalks, kBoxStrikeouts};

// Changes only the letters a to z, whatever the locale; other bytes stay as they are, so an
// accented letter matches only the same bytes.
char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A team name as the league's own list of teams matches it: blanks at the ends dropped,
// repeated blanks made one, letters in upper case, and a double quote an apostrophe, as the
// league's files store one that was typed.
std::string matchKey(std::string_view name) {
  // A blank is only noted when met and written before the next other character, so any run of
  // blanks and tabs becomes one space: "Red   Sox" gives "RED SOX". Roster and CSV names must both
  // pass through here to meet in the maps.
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

// A person's name as its words, the way it is matched: accents folded, upper case, full
// stops, apostrophes and hyphens dropped, a suffix (Jr., Sr., II, III, IV) left out, and
// "LAST, FIRST" taken as FIRST LAST.
using NameWords = std::vector<std::string>;

NameWords wordsOf(std::string_view text) {
  NameWords words;
  std::string word;
  for (char c : text) {
    if (isBlank(c) || c == ',') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else if (c != '.' && c != '\'' && c != '"' && c != '-') {
      word += upper(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool isSuffix(const std::string& word) {
  return word == "JR" || word == "SR" || word == "II" || word == "III" || word == "IV";
}

NameWords dropSuffixes(NameWords words) {
  while (words.size() > 1 && isSuffix(words.back())) words.pop_back();
  return words;
}

NameWords nameWords(std::string_view name) {
  const std::string folded = foldedText(name);
  const std::size_t comma = folded.find(',');
  if (comma == std::string::npos) return dropSuffixes(wordsOf(folded));
  NameWords last = dropSuffixes(wordsOf(std::string_view(folded).substr(0, comma)));
  NameWords first = wordsOf(std::string_view(folded).substr(comma + 1));
  std::erase_if(first, isSuffix);
  first.insert(first.end(), last.begin(), last.end());
  return first;
}

bool endsWith(const NameWords& whole, const NameWords& tail, std::size_t from) {
  const std::size_t n = tail.size() - from;
  if (n == 0 || n > whole.size()) return false;
  return std::equal(tail.begin() + static_cast<std::ptrdiff_t>(from), tail.end(),
                    whole.end() - static_cast<std::ptrdiff_t>(n));
}

std::string joined(const NameWords& words) {
  std::string s;
  for (const std::string& w : words) s += w;
  return s;
}

// Whether a roster name names a player other than by his whole name: his last name (or last
// names) alone, or an initial and the last name.
bool namesLoosely(const NameWords& roster, const NameWords& player) {
  if (roster.empty() || player.empty()) return false;
  if (roster.size() < player.size() && endsWith(player, roster, 0)) return true;
  if (roster.size() >= 2 && roster[0].size() == 1 && roster.size() - 1 < player.size() &&
      player[0][0] == roster[0][0] && endsWith(player, roster, 1))
    return true;
  // Written with or without the blank of a hyphenated or joined name.
  return joined(roster) == joined(player);
}

// ---- The day -----------------------------------------------------------------------------

// Where a roster entry's lines are gathered.
struct Gathered {
  bool any = false;
  int lastLine = 0;
  std::string lastFile;
  int rows = 0;
  std::array<Exact, kBoxStatCount> batterSums{};  // a batter: the lines' numbers added exactly
  std::vector<std::array<float, 4>> pitchers;     // a staff: each pitcher's four typed values
};

// What became of one part (batting or pitching) of a box line.
enum class Part { kNone, kCredited, kNotRostered, kOtherClub, kRefused };

// A player of the day: his batting lines, from every game of every file.
struct DayPlayer {
  NameWords words;
  std::optional<std::size_t> club;
  std::string name;                                        // as the first of his lines writes it
  std::string clubName;                                    // likewise
  std::vector<std::pair<std::size_t, std::size_t>> lines;  // (file, line)
  std::vector<int> claimedBy;                              // roster slots
  bool refused = false;
};

class Day {
 public:
  Day(const LoadedLeague& league, const std::vector<DayFile>& files)
      : league_(league), files_(files) {
    gathered_.resize(static_cast<std::size_t>(league.playerCount) + 1);
    // A roster team that is no club of the list still matches its own name, as written.
    for (int slot = 1; slot <= league.playerCount; ++slot)
      rosterClubs_.emplace(matchKey(league.players[slot].mlbTeam),
                           kRosterTeams + rosterClubs_.size());
    entryClub_.resize(gathered_.size());
    entryWords_.resize(gathered_.size());
    for (int slot = 1; slot <= league.playerCount; ++slot) {
      const PlayerRecord& p = league.players[slot];
      entryClub_[static_cast<std::size_t>(slot)] = rosterClub(p.mlbTeam);
      if (scoringRuleFor(p) == ScoringRule::kPitching) {
        if (auto club = entryClub_[static_cast<std::size_t>(slot)]) staffs_[*club].push_back(slot);
      } else {
        entryWords_[static_cast<std::size_t>(slot)] = nameWords(p.playerName);
        batters_.push_back(slot);
      }
    }
  }

  ImportedDay run(std::string_view gameDate) {
    // Every number of every line is checked first, rostered or not.
    parts_.resize(files_.size());
    numbers_.resize(files_.size());
    lineClubs_.resize(files_.size());
    for (std::size_t f = 0; f < files_.size(); ++f) {
      const std::vector<BoxLine>& lines = files_[f].box.lines;
      parts_[f].assign(lines.size(), {Part::kNone, Part::kNone});
      numbers_[f].resize(lines.size());
      lineClubs_[f].resize(lines.size());
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const BoxLine& line = lines[i];
        if (line.batting) numbers_[f][i].first = numbersOf(f, line, *line.batting);
        if (line.pitching) numbers_[f][i].second = numbersOf(f, line, *line.pitching);
      }
      resolveClubs(f);
    }
    gatherPlayers();
    matchBatters();
    ImportedDay day;
    DaySummary& summary = day.summary;
    summary.gameDate = std::string(gameDate);
    creditLines(summary);
    account(summary);
    if (summary.total.credited == 0) {
      const int read = summary.total.read;
      std::string what;
      if (files_.size() == 1 && files_[0].box.format == BoxFormat::kCsv) {
        what = read == 0
                   ? std::string("the file has no rows below its header")
                   : "none of its " + std::to_string(read) + " rows matches a rostered player";
      } else {
        what = read == 0 ? std::string("the day's files hold no player's line")
                         : "none of the day's " + std::to_string(read) +
                               " lines matches a rostered player";
      }
      throw ImportError(files_.size() == 1 ? files_[0].name : std::string(), 0, what);
    }
    checkBatterSums();
    enterTheDay(day);
    return day;
  }

 private:
  // Past the clubs of any list: the teams of the roster that are none of its clubs.
  static constexpr std::size_t kRosterTeams = 1 << 20;

  // A roster entry's club: the club of the list its team is, by its text or another name; a
  // team that is none matches its own name as written.
  std::optional<std::size_t> rosterClub(const std::string& text) const {
    const ClubList& clubs = league_.clubs;
    if (std::optional<std::size_t> club = clubs.findText(text)) return club;
    if (std::optional<std::size_t> club = clubs.find(text)) return club;
    return rosterTeam(text);
  }

  std::optional<std::size_t> rosterTeam(std::string_view text) const {
    auto it = rosterClubs_.find(matchKey(text));
    if (it == rosterClubs_.end()) return std::nullopt;
    return it->second;
  }

  // Each line's club, every distinct text of the file worked out once. A code that stands
  // for two clubs in different tables is taken from the table the file's other codes come
  // from, or refused when they do not tell.
  void resolveClubs(std::size_t f) {
    const std::vector<BoxLine>& lines = files_[f].box.lines;
    const ClubList& clubs = league_.clubs;
    struct Text {
      std::optional<std::size_t> club;
      bool shared = false;
      int firstLine = 0;
    };
    std::unordered_map<std::string_view, Text> texts;
    int votes[2] = {0, 0};
    for (const BoxLine& line : lines) {
      auto [it, added] = texts.try_emplace(line.club);
      if (!added) {
        if (it->second.club && !it->second.shared) {
          const std::vector<ClubList::Match> m = clubs.matches(line.club);
          if (m.size() == 1 && !m[0].byName && m[0].tables == kLeagueCodes) ++votes[0];
          if (m.size() == 1 && !m[0].byName && m[0].tables == kRetrosheetCodes) ++votes[1];
        }
        continue;
      }
      Text& t = it->second;
      t.firstLine = line.line;
      const std::vector<ClubList::Match> matches = clubs.matches(line.club);
      if (matches.size() > 1) {
        t.shared = true;
      } else if (matches.size() == 1) {
        t.club = matches[0].club;
        if (!matches[0].byName && matches[0].tables == kLeagueCodes) ++votes[0];
        if (!matches[0].byName && matches[0].tables == kRetrosheetCodes) ++votes[1];
      } else {
        t.club = rosterTeam(line.club);
      }
    }
    const unsigned table = votes[0] > 0 && votes[1] == 0   ? kLeagueCodes
                           : votes[1] > 0 && votes[0] == 0 ? kRetrosheetCodes
                                                           : kNotACode;
    for (auto& [text, t] : texts) {
      if (!t.shared) continue;
      t.club = table == kNotACode ? std::nullopt : clubs.find(text, table);
      if (!t.club) {
        std::string which;
        for (const ClubList::Match& m : clubs.matches(text))
          which += (which.empty() ? "" : " or ") + quotedText(clubs[m.club].text);
        throw ImportError(files_[f].name, t.firstLine,
                          "team " + quotedText(text) + " can be " + which +
                              ", and the file's other teams do not tell which table of codes "
                              "it uses");
      }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) lineClubs_[f][i] = texts.at(lines[i].club).club;
  }

  std::array<Exact, kBoxStatCount> numbersOf(std::size_t f, const BoxLine& line,
                                             const StatLine& stats) const {
    std::array<Exact, kBoxStatCount> values{};
    for (std::size_t s = 0; s < kBoxStatCount; ++s) {
      const std::string& text = stats.cells[s];
      Exact& value = values[s];
      auto where = [&] {
        std::string w = "column " + std::string(kBoxStatNames[s]) + ": " + quotedText(text);
        if (line.line == 0) w = quotedText(line.name) + " of " + quotedText(line.club) + ", " + w;
        return w;
      };
      const std::string& file = files_[f].name;
      switch (parseDecimal(text, value)) {
        case CellFault::kNone:
          break;
        case CellFault::kNotANumber:
          throw ImportError(file, line.line, where() + " is not a number");
        case CellFault::kTooManyPlaces:
          throw ImportError(
              file, line.line,
              where() + " has more than " + std::to_string(kDecimalPlaces) + " decimal places");
        case CellFault::kOutOfRange:
          throw ImportError(file, line.line, where() + " is " + rangeText());
      }
      if (!statInRange(typedValue(value)))
        throw ImportError(file, line.line, where() + " is " + rangeText());
    }
    return values;
  }

  // The players of the day who batted: one for every id (or, in a file without ids, every
  // name of a club), however many lines and games he has.
  void gatherPlayers() {
    std::unordered_map<std::string, std::size_t> byKey;
    for (std::size_t f = 0; f < files_.size(); ++f) {
      const std::vector<BoxLine>& lines = files_[f].box.lines;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const BoxLine& line = lines[i];
        if (!line.batting) continue;
        const std::optional<std::size_t> club = lineClubs_[f][i];
        if (!club) continue;
        NameWords words = nameWords(line.name);
        const std::string key = line.playerId.empty()
                                    ? "name " + std::to_string(*club) + " " +
                                          [&] {
                                            std::string k;
                                            for (const std::string& w : words) k += w + " ";
                                            return k;
                                          }()
                                    : std::string(formatName(files_[f].box.format)) + " " +
                                          line.playerId + " " + std::to_string(*club);
        auto [it, added] = byKey.emplace(key, players_.size());
        if (added) {
          DayPlayer p;
          p.words = std::move(words);
          p.club = club;
          p.name = line.name;
          p.clubName = line.club;
          players_.push_back(std::move(p));
          byClub_[*club].push_back(it->second);
        }
        players_[it->second].lines.emplace_back(f, i);
      }
    }
  }

  std::string playerText(const DayPlayer& p) const {
    return quotedText(p.name) + " of " + quotedText(p.clubName);
  }
  std::string entryText(int slot) const {
    const PlayerRecord& e = league_.players[slot];
    return "roster entry " + quotedText(e.playerName) + " (" + e.mlbTeam + ")";
  }

  // Which player of the day each batting roster entry stands for. An entry's own club comes
  // first: his whole name, then his name in a shorter form. An entry with no player there is
  // a player who played for another club that day, when his name names one player of the
  // whole day and no other entry of the roster names him.
  void matchBatters() {
    std::vector<int> unmatched;
    std::vector<bool> exactlyClaimed(players_.size(), false);
    std::vector<std::vector<std::size_t>> loose(gathered_.size());
    for (int slot : batters_) {
      const NameWords& words = entryWords_[static_cast<std::size_t>(slot)];
      const std::optional<std::size_t> club = entryClub_[static_cast<std::size_t>(slot)];
      auto of = club ? byClub_.find(*club) : byClub_.end();
      if (of == byClub_.end()) {
        unmatched.push_back(slot);
        continue;
      }
      std::vector<std::size_t> exact;
      for (std::size_t p : of->second) {
        if (players_[p].words == words)
          exact.push_back(p);
        else if (namesLoosely(words, players_[p].words))
          loose[static_cast<std::size_t>(slot)].push_back(p);
      }
      if (exact.size() == 1) {
        claim(slot, exact[0]);
        exactlyClaimed[exact[0]] = true;
        loose[static_cast<std::size_t>(slot)].clear();
      } else if (exact.size() > 1) {
        refuse(slot, exact);
        loose[static_cast<std::size_t>(slot)].clear();
      }
    }
    for (int slot : batters_) {
      std::vector<std::size_t>& candidates = loose[static_cast<std::size_t>(slot)];
      std::erase_if(candidates, [&](std::size_t p) { return exactlyClaimed[p]; });
      if (claimedSlots_.count(slot) || refusedEntries_.count(slot)) continue;
      if (candidates.size() == 1) {
        claim(slot, candidates[0]);
      } else if (candidates.size() > 1) {
        refuse(slot, candidates);
      } else if (std::find(unmatched.begin(), unmatched.end(), slot) == unmatched.end()) {
        unmatched.push_back(slot);
      }
    }
    // Players who moved: only those no entry of their own club took.
    for (int slot : unmatched) {
      const NameWords& words = entryWords_[static_cast<std::size_t>(slot)];
      std::vector<std::size_t> candidates;
      for (std::size_t p = 0; p < players_.size(); ++p) {
        const DayPlayer& player = players_[p];
        if (!player.claimedBy.empty() || player.refused) continue;
        if (player.club == entryClub_[static_cast<std::size_t>(slot)]) continue;
        if (player.words == words || namesLoosely(words, player.words)) candidates.push_back(p);
      }
      if (candidates.size() != 1) continue;
      const DayPlayer& player = players_[candidates[0]];
      const bool namedByAnother = std::any_of(batters_.begin(), batters_.end(), [&](int other) {
        const NameWords& w = entryWords_[static_cast<std::size_t>(other)];
        return other != slot && (w == player.words || namesLoosely(w, player.words));
      });
      if (namedByAnother) continue;
      claim(slot, candidates[0]);
      moved_.push_back(league_.players[slot].playerName + " (" + league_.players[slot].mlbTeam +
                       ") played for " + player.clubName);
    }
    for (const DayPlayer& p : players_) {
      if (p.claimedBy.size() < 2) continue;
      const BoxLine& line = files_[p.lines[0].first].box.lines[p.lines[0].second];
      throw ImportError(files_[p.lines[0].first].name, line.line,
                        "player " + quotedText(line.name) + " of team " + quotedText(line.club) +
                            " matches " + std::to_string(p.claimedBy.size()) +
                            " roster entries, in roster places " + std::to_string(p.claimedBy[0]) +
                            " and " + std::to_string(p.claimedBy[1]));
    }
  }

  void claim(int slot, std::size_t player) {
    players_[player].claimedBy.push_back(slot);
    claimedSlots_.insert(slot);
  }

  void refuse(int slot, const std::vector<std::size_t>& candidates) {
    refusedEntries_.insert(slot);
    std::string text =
        entryText(slot) + " fits " + std::to_string(candidates.size()) + " players of the day: ";
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      players_[candidates[i]].refused = true;
      text += (i ? " and " : "") + playerText(players_[candidates[i]]);
    }
    refusals_.push_back(text + "; their lines are not credited");
  }

  // Every line in file order, its batting to its player's entry and its pitching to its
  // club's staff, each pitcher as one pitcher of the staff's entry.
  void creditLines(DaySummary&) {
    std::vector<std::vector<int>> batterSlot(files_.size());
    std::vector<std::vector<bool>> batterRefused(files_.size());
    for (std::size_t f = 0; f < files_.size(); ++f) {
      batterSlot[f].assign(files_[f].box.lines.size(), 0);
      batterRefused[f].assign(files_[f].box.lines.size(), false);
    }
    for (const DayPlayer& p : players_)
      for (auto [f, i] : p.lines) {
        if (p.claimedBy.size() == 1) batterSlot[f][i] = p.claimedBy[0];
        if (p.refused && p.claimedBy.empty()) batterRefused[f][i] = true;
      }
    for (std::size_t f = 0; f < files_.size(); ++f) {
      const std::vector<BoxLine>& lines = files_[f].box.lines;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const BoxLine& line = lines[i];
        const bool knownClub = lineClubs_[f][i].has_value();
        auto& [batting, pitching] = parts_[f][i];
        if (line.batting) {
          if (!knownClub) {
            batting = Part::kOtherClub;
          } else if (const int slot = batterSlot[f][i]) {
            batting = Part::kCredited;
            Gathered& g = gather(slot, f, line);
            for (BoxStat s : kBatterStats) g.batterSums[s] += numbers_[f][i].first[s];
          } else {
            batting = batterRefused[f][i] ? Part::kRefused : Part::kNotRostered;
          }
        }
        if (line.pitching) {
          if (!knownClub) {
            pitching = Part::kOtherClub;
            continue;
          }
          auto it = staffs_.find(*lineClubs_[f][i]);
          if (it == staffs_.end()) {
            pitching = Part::kNotRostered;
            continue;
          }
          if (it->second.size() > 1)
            throw ImportError(
                files_[f].name, line.line,
                "the pitcher of team " + quotedText(line.club) + " matches " +
                    std::to_string(it->second.size()) + " roster entries, in roster places " +
                    std::to_string(it->second[0]) + " and " + std::to_string(it->second[1]));
          pitching = Part::kCredited;
          Gathered& g = gather(it->second.front(), f, line);
          std::array<float, 4> typed{};
          for (std::size_t k = 0; k < kPitcherStats.size(); ++k)
            typed[k] = typedValue(numbers_[f][i].second[kPitcherStats[k]]);
          g.pitchers.push_back(typed);
        }
      }
    }
  }

  Gathered& gather(int slot, std::size_t f, const BoxLine& line) {
    Gathered& g = gathered_[static_cast<std::size_t>(slot)];
    g.any = true;
    g.lastLine = line.line;
    g.lastFile = files_[f].name;
    ++g.rows;
    return g;
  }

  // Every line counted once, by what became of it: credited if any part of it was.
  void account(DaySummary& summary) const {
    std::unordered_map<std::string, std::size_t> unknown;  // index in summary.unknownTeams
    for (std::size_t f = 0; f < files_.size(); ++f) {
      FileAccount file{files_[f].name, files_[f].box.format, {}, files_[f].box.unreadColumns};
      const std::vector<BoxLine>& lines = files_[f].box.lines;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::pair<Part, Part> parts = parts_[f][i];
        auto any = [&](Part p) { return parts.first == p || parts.second == p; };
        ++file.lines.read;
        if (any(Part::kCredited)) {
          ++file.lines.credited;
        } else if (any(Part::kRefused)) {
          ++file.lines.refused;
        } else if (any(Part::kOtherClub)) {
          ++file.lines.otherClubs;
          auto [it, added] = unknown.try_emplace(lines[i].club, summary.unknownTeams.size());
          if (added) summary.unknownTeams.emplace_back(lines[i].club, 0);
          ++summary.unknownTeams[it->second].second;
        } else {
          ++file.lines.notRostered;
        }
      }
      summary.total += file.lines;
      summary.files.push_back(std::move(file));
    }
    summary.refusals = refusals_;
    summary.moved = moved_;
    for (int slot = 1; slot <= league_.playerCount; ++slot)
      if (!gathered_[static_cast<std::size_t>(slot)].any)
        summary.idleEntries.push_back(league_.players[slot].playerName + " (" +
                                      league_.players[slot].mlbTeam + ")");
    summary.rows = summary.total.read;
    summary.skippedRows = summary.total.read - summary.total.credited;
  }

  // A batter's sums are what the operator types, so they must lie in the range too.
  void checkBatterSums() const {
    for (int slot = 1; slot <= league_.playerCount; ++slot) {
      const Gathered& g = gathered_[static_cast<std::size_t>(slot)];
      if (!g.any || g.rows < 2 || !g.pitchers.empty()) continue;
      for (BoxStat s : kBatterStats) {
        const Exact& sum = g.batterSums[s];
        if (statInRange(typedValue(sum))) continue;
        const PlayerRecord& p = league_.players[slot];
        throw ImportError(g.lastFile, g.lastLine,
                          "column " + std::string(kBoxStatNames[s]) + ": the " +
                              std::to_string(g.rows) + " rows of " + quotedText(p.playerName) +
                              " of " + quotedText(p.mlbTeam) + " add up to " +
                              decimalText(sum.units) + ", " + rangeText());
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
      PlayerRecord entry;
      if (scoringRuleFor(player) == ScoringRule::kPitching) {
        for (const std::array<float, 4>& pitcher : g.pitchers) {
          for (std::size_t i = 0; i < pitcher.size(); ++i)
            addStat(player, entry, kPitcherFormFields[i], pitcher[i]);
          addPitcherPoints(entry, pitcher[0], pitcher[1], pitcher[2], pitcher[3]);
        }
      } else {
        for (std::size_t i = 0; i < kBatterStats.size(); ++i)
          addStat(player, entry, kBattingFormFields[i], typedValue(g.batterSums[kBatterStats[i]]));
        scoreBattingEntry(entry);
      }
      creditEntry(player, entry.totalPoints, owners, dailyOwnerPoints);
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
  const std::vector<DayFile>& files_;
  std::unordered_map<std::string, std::size_t> rosterClubs_;
  std::vector<std::optional<std::size_t>> entryClub_;         // by slot
  std::vector<NameWords> entryWords_;                         // by slot, for batting entries
  std::vector<int> batters_;                                  // the batting entries' slots
  std::unordered_map<std::size_t, std::vector<int>> staffs_;  // by club
  std::vector<DayPlayer> players_;
  std::unordered_map<std::size_t, std::vector<std::size_t>> byClub_;
  std::set<int> refusedEntries_;
  std::set<int> claimedSlots_;  // the entries that have their player
  std::vector<std::string> refusals_;
  std::vector<std::string> moved_;
  // By file and line: each line's numbers, its club, and what became of its two parts.
  std::vector<
      std::vector<std::pair<std::array<Exact, kBoxStatCount>, std::array<Exact, kBoxStatCount>>>>
      numbers_;
  std::vector<std::vector<std::optional<std::size_t>>> lineClubs_;
  std::vector<std::vector<std::pair<Part, Part>>> parts_;
  std::vector<Gathered> gathered_;  // by PlayerTable slot
};

// A load's error numbers as the file's own message.
template <typename Load>
int loadMasterFile(const DataFile& file, Load load) {
  // Only a LeagueError is reworded; any other exception passes through. A count of 0 is no error
  // here and is left to loadLeague.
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

// Drops the blanks around displayNumber's text so that it can stand inside a sentence.
std::string shown(float x) {
  std::string s = displayNumber(x);
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

LoadedLeague loadLeague(FileStore& files) {
  HeadlessSession headless(files);
  Session& s = headless.session;
  LoadedLeague league;
  league.ownerCount = loadMasterFile(kOwnerMaster, [&] { return loadOwners(s); });
  if (league.ownerCount == 0) throw LeagueFilesError("OWNERMAS holds no owners");
  league.playerCount = loadMasterFile(kPlayerMaster, [&] { return loadPlayers(s); });
  if (league.playerCount == 0) throw LeagueFilesError("TMPLAYER holds no players");
  league.owners = std::move(s.owners);
  league.players = std::move(s.players);
  try {
    league.clubs = loadClubList(files);
  } catch (const LeagueError& e) {
    throw LeagueFilesError(std::string(kClubFileName) + " cannot be read: " + e.what());
  }
  return league;
}

ImportedDay importBoxDay(const LoadedLeague& league, const std::vector<DayFile>& files,
                         std::string_view gameDate) {
  return Day(league, files).run(gameDate);
}

ImportedDay importDay(const LoadedLeague& league, const CsvFile& csv, std::string_view gameDate) {
  std::vector<DayFile> files;
  try {
    files.push_back(DayFile{"", csvBoxScore(csv)});
  } catch (const BoxScoreError& e) {
    throw ImportError(e.line, e.what());
  }
  return importBoxDay(league, files, gameDate);
}

LineCounts& LineCounts::operator+=(const LineCounts& o) {
  read += o.read;
  credited += o.credited;
  notRostered += o.notRostered;
  otherClubs += o.otherClubs;
  refused += o.refused;
  return *this;
}

namespace {

std::string countsText(const LineCounts& c) {
  return std::to_string(c.read) + " read, " + std::to_string(c.credited) + " credited, " +
         std::to_string(c.notRostered) + " not rostered, " + std::to_string(c.otherClubs) +
         " of clubs not in the league's list, " + std::to_string(c.refused) + " refused";
}

}  // namespace

std::string daySummaryText(const DaySummary& summary, bool verbose) {
  const int credited = summary.total.credited;
  std::string out =
      "day " + quotedText(summary.gameDate) + ": " + std::to_string(summary.entries.size()) +
      " roster " + (summary.entries.size() == 1 ? "entry" : "entries") + " credited from " +
      std::to_string(credited) + " of " + std::to_string(summary.total.read) + " lines\n";
  out += "owners' points for the day:\n";
  for (const OwnerDay& o : summary.owners)
    out += "  " + shown(o.teamNumber) + " " + o.ownerName + " (" + o.teamName +
           "): " + shown(o.points) + "\n";
  out += "roster entries credited:\n";
  for (const CreditedEntry& e : summary.entries) {
    const PlayerRecord& v = e.values;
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
    out += "; " + shown(v.totalPoints) + " points\n";
  }
  out += "lines: " + countsText(summary.total) + "\n";
  for (const FileAccount& f : summary.files) {
    if (summary.files.size() > 1)
      out += "  " + f.name + " (" + std::string(formatName(f.format)) +
             "): " + countsText(f.lines) + "\n";
    if (!f.unreadColumns.empty()) {
      out += "  " + (f.name.empty() ? std::string("the file") : f.name) + ": columns not read:";
      for (const std::string& c : f.unreadColumns) out += " " + quotedText(c);
      out += "\n";
    }
  }
  if (!summary.unknownTeams.empty()) {
    out += "clubs not in the league's list:";
    for (std::size_t i = 0; i < summary.unknownTeams.size(); ++i) {
      const auto& [text, lines] = summary.unknownTeams[i];
      out += (i ? ", " : " ") + quotedText(text) + " (" + std::to_string(lines) +
             (lines == 1 ? " line)" : " lines)");
    }
    out += "\n";
  }
  for (const std::string& r : summary.refusals) out += "refused: " + r + "\n";
  if (!summary.moved.empty()) {
    out += "played for another club (update his team):\n";
    for (const std::string& m : summary.moved) out += "  " + m + "\n";
  }
  out += "roster entries with no line: " + std::to_string(summary.idleEntries.size()) + "\n";
  if (verbose)
    for (const std::string& e : summary.idleEntries) out += "  " + e + "\n";
  return out;
}

// Takes the first text of the bytes as the date and looks no further; bytes from which it cannot
// be read give nothing.
std::optional<std::string> dailyTotalsDate(std::string_view bytes) {
  try {
    RecordReader in{std::string(bytes)};
    return in.readText();
  } catch (const LeagueError&) {
    return std::nullopt;
  }
}

// Returns the reason a date cannot be used, or nothing when it can; an empty date passes.
std::optional<std::string> gameDateFault(std::string_view date) {
  for (char c : date) {
    // Bytes above 126 are refused whether char is signed or not: as negative numbers they fall
    // below 32.
    if (c < 32 || c > 126) return "a date holds printable characters only";
    if (c == '"') return "a date cannot hold a double quote";
  }
  // A date with a comma or a leading blank is typed inside double quotes.
  const bool inQuotes =
      date.find(',') != std::string_view::npos || (!date.empty() && date[0] == ' ');
  // The two quotes take up room in the answer, so a date of 12 characters with a comma needs 14.
  const std::size_t longest = kMaxAnswerLength - (inQuotes ? 2 : 0);
  if (date.size() > longest)
    return "a date is at most " + std::to_string(longest) + " characters long";
  return std::nullopt;
}

}  // namespace league
