// Retrosheet's box-score event files and rosters. Each record is one line of comma-separated
// fields (a field in double quotes may hold a comma), ending in CR LF or LF. A game starts
// with its id record; its info records give the clubs and the date, its start records the
// starters' names, and its stat records the lines:
//   stat,bline,id,side,lineup,seq,AB,R,H,2B,3B,HR,RBI,SH,SF,HBP,BB,IBB,K,SB,CS,GIDP,INT
//   stat,pline,id,side,seq,outs,no-out,BFP,H,2B,3B,HR,R,ER,BB,IBB,K,HBP,WP,BK,SH,SF
// Side 0 is the visiting club, 1 the home club. Records of other kinds are passed over.
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "boxscores/box_lines.h"
#include "league/quoted_text.h"

namespace league {
namespace {

struct Record {
  int line = 0;
  std::vector<std::string> fields;
};

// The records of a file, one a line; empty lines are passed over.
std::vector<Record> recordsOf(std::string_view bytes) {
  std::vector<Record> records;
  int line = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    ++line;
    std::size_t end = bytes.find('\n', at);
    // The last line may lack its line feed; at then passes the end of the bytes and the loop
    // stops.
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view text = bytes.substr(at, end - at);
    at = end + 1;
    if (text.ends_with('\r')) text.remove_suffix(1);
    // The line has been counted already, so the numbers in error messages stay those of the file.
    if (text.empty()) continue;
    Record record;
    record.line = line;
    std::string field;
    bool quoted = false;
    for (char c : text) {
      // A quote only switches the state and is itself dropped: "Smith, J." in quotes is one field
      // holding Smith, J. without them. A doubled quote inside a field leaves nothing behind.
      if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        record.fields.push_back(std::move(field));
        // A moved-from string has no certain content, so it is cleared before the next field is
        // gathered.
        field.clear();
      } else if (static_cast<unsigned char>(c) < 32 && c != '\t') {
        throw BoxScoreError(line, "a control character in a record");
      } else {
        field += c;
      }
    }
    if (quoted) throw BoxScoreError(line, "a quoted field that does not end");
    // The last field has no comma after it. Pushing it here gives every record at least one field,
    // which lets callers read fields[0] unchecked; "a," gives two fields, the second empty.
    record.fields.push_back(std::move(field));
    records.push_back(std::move(record));
  }
  return records;
}

// A count of a stat record: digits only (an empty field counts nothing).
std::string countOf(const Record& r, std::size_t field, std::string_view what) {
  // The index is not checked, so the caller must have made sure the record is long enough. The
  // text is returned as written, leading zeros included.
  const std::string& text = r.fields[field];
  if (text.starts_with('-'))
    throw BoxScoreError(
        r.line, std::string(what) + " is negative (" + shownText(text) + "): a count cannot be");
  for (char c : text)
    if (c < '0' || c > '9')
      throw BoxScoreError(r.line, std::string(what) + " " + quotedText(text) + " is not a count");
  // At most six digits pass: 999999 is taken and 1000000 refused, as is 0000001, since the length
  // counts and not the value.
  if (text.size() > 6)
    throw BoxScoreError(r.line, std::string(what) + " " + text + " is out of range");
  return text;
}

// Both totals include the words stat and bline or pline, so the field numbers used further down
// count from stat as 0: AB is field 6 of a bline.
constexpr std::size_t kBlineFields = 23;
constexpr std::size_t kPlineFields = 22;

// What one game's records gave, gathered before any line is built, so that the clubs and starters
// are known whatever the order of its records. clubs is indexed by side, 0 for the visitors.
struct Game {
  std::string id;
  int line = 0;
  std::string clubs[2];
  std::string date;                             // YYYY-MM-DD
  std::map<std::string, std::string> starters;  // id -> name
  std::vector<Record> stats;
};

// Expects at least three fields. "2024/04/07" gives "2024-04-07". Only the slashes and digits are
// checked, not whether such a day exists. The fixed width makes dates sort correctly as text.
std::string isoDate(const Record& r) {
  // info,date,YYYY/MM/DD
  const std::string& d = r.fields[2];
  if (d.size() != 10 || d[4] != '/' || d[7] != '/')
    throw BoxScoreError(r.line, "info,date " + quotedText(d) + " is not YYYY/MM/DD");
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (d[i] < '0' || d[i] > '9')
      throw BoxScoreError(r.line, "info,date " + quotedText(d) + " is not YYYY/MM/DD");
  return d.substr(0, 4) + "-" + d.substr(5, 2) + "-" + d.substr(8, 2);
}

// The result is used directly as the index into Game::clubs, so nothing but 0 or 1 may leave here.
int sideOf(const Record& r, std::size_t field) {
  const std::string& s = r.fields[field];
  if (s != "0" && s != "1")
    throw BoxScoreError(r.line, "side " + quotedText(s) + " is neither 0 nor 1");
  return s == "1";
}

}  // namespace

// Reads the id, club, first name and last name from fields 0, 5, 2 and 1. The position after the
// club is not read, so a line of six fields is enough. A file without any player is an error.
std::vector<RosterPlayer> readRetrosheetRoster(std::string_view bytes) {
  checkBoxScoreBytes(bytes);
  std::vector<RosterPlayer> players;
  for (const Record& r : recordsOf(bytes)) {
    if (r.fields.size() < 6)
      throw BoxScoreError(r.line, "a roster line has " + std::to_string(r.fields.size()) +
                                      " fields: id, last name, first name, bats, throws, club and "
                                      "position are needed");
    if (r.fields[0].empty()) throw BoxScoreError(r.line, "a roster line without a player id");
    players.push_back(RosterPlayer{r.fields[0], r.fields[5], r.fields[2], r.fields[1]});
  }
  if (players.empty()) throw BoxScoreError(0, "the roster file names no player");
  return players;
}

// Works in two passes: the first sorts the records into games and checks their shape, the second
// turns the stat records of the wanted games into box lines. A date picks the games of that day;
// without one, all games must share a date.
BoxFile readRetrosheetBoxScore(std::string_view bytes, const std::vector<RosterPlayer>& rosters,
                               const std::optional<std::string>& date) {
  checkBoxScoreBytes(bytes);
  std::vector<Game> games;
  // Not const, because stat records are moved into their game below. kind refers into the record
  // and must not be used after that move.
  for (Record& r : recordsOf(bytes)) {
    const std::string& kind = r.fields[0];
    if (kind == "id") {
      if (r.fields.size() != 2 || r.fields[1].empty())
        throw BoxScoreError(r.line, "an id record names one game");
      Game g;
      g.id = r.fields[1];
      g.line = r.line;
      games.push_back(std::move(g));
      continue;
    }
    // The records after an id belong to that game, so games.back() needs at least one id record
    // first.
    if (games.empty())
      throw BoxScoreError(r.line,
                          "a record before the first game's id record: not a box-score "
                          "event file");
    Game& g = games.back();
    // Info and start records that are too short are passed over, and a repeated one replaces the
    // earlier value.
    if (kind == "info" && r.fields.size() >= 3) {
      if (r.fields[1] == "visteam") g.clubs[0] = r.fields[2];
      if (r.fields[1] == "hometeam") g.clubs[1] = r.fields[2];
      if (r.fields[1] == "date") g.date = isoDate(r);
    } else if (kind == "start" && r.fields.size() >= 3) {
      g.starters[r.fields[1]] = r.fields[2];
    } else if (kind == "stat" && r.fields.size() >= 2 &&
               (r.fields[1] == "bline" || r.fields[1] == "pline")) {
      // The exact length is settled here, so the second pass can use fixed field numbers without
      // checking them.
      const std::size_t need = r.fields[1] == "bline" ? kBlineFields : kPlineFields;
      if (r.fields.size() != need)
        throw BoxScoreError(r.line, "stat," + r.fields[1] + " has " +
                                        std::to_string(r.fields.size()) + " fields where " +
                                        std::to_string(need) + " are written");
      g.stats.push_back(std::move(r));
    }
  }
  if (games.empty()) throw BoxScoreError(0, "the file holds no game (no id record)");
  // Runs over all games, including those of days the date will leave out, so one incomplete game
  // fails the whole file.
  for (const Game& g : games) {
    if (g.clubs[0].empty() || g.clubs[1].empty())
      throw BoxScoreError(g.line, "game " + g.id + " has no info,visteam or info,hometeam");
    if (g.date.empty()) throw BoxScoreError(g.line, "game " + g.id + " has no info,date");
  }
  if (!date) {
    // The set is sorted and the dates are in ISO form, so its first and last elements are the
    // earliest and latest day for the message.
    std::set<std::string> dates;
    for (const Game& g : games) dates.insert(g.date);
    if (dates.size() > 1)
      throw BoxScoreError(0, "the file holds games of " + std::to_string(dates.size()) +
                                 " dates, " + *dates.begin() + " to " + *dates.rbegin() +
                                 ": --date-of YYYY-MM-DD says which day to import");
  }

  // Keyed by id and club together, so a player on two clubs' rosters is found under each. emplace
  // keeps the first of two equal entries. The pointers lead into rosters, which outlives this map.
  std::unordered_map<std::string, const RosterPlayer*> byIdAndClub;
  for (const RosterPlayer& p : rosters) byIdAndClub.emplace(p.id + ',' + p.club, &p);

  BoxFile file;
  file.format = BoxFormat::kRetrosheet;
  for (const Game& g : games) {
    if (date && g.date != *date) continue;
    file.games.push_back(g.id);
    // Made anew for each game, so a player in both games of a doubleheader gets two lines. It
    // holds indexes and not pointers, because file.lines may move its elements as it grows.
    std::map<std::pair<std::string, int>, std::size_t> lineOf;  // (player, side) -> line
    for (const Record& r : g.stats) {
      const bool batting = r.fields[1] == "bline";
      const std::string& id = r.fields[2];
      const int side = sideOf(r, 3);
      if (id.empty()) throw BoxScoreError(r.line, "a stat record without a player id");
      StatLine stats;
      // Becomes true once a count holds a digit other than 0; empty, "0" and "00" leave it false.
      bool any = false;
      auto take = [&](BoxStat s, std::size_t field, std::string_view what) {
        stats.cells[s] = countOf(r, field, what);
        any = any || (!stats.cells[s].empty() &&
                      stats.cells[s].find_first_not_of('0') != std::string::npos);
      };
      if (batting) {
        take(kBoxAtBats, 6, "AB");
        take(kBoxRuns, 7, "R");
        take(kBoxHits, 8, "H");
        take(kBoxHomeRuns, 11, "HR");
        take(kBoxRbi, 12, "RBI");
        take(kBoxWalks, 16, "BB");
        take(kBoxStrikeouts, 18, "K");
        // Goes over the counts from 2B on, partly again, so that those not imported are checked as
        // well and count towards any. A man outside the batting order with just a hit by pitch in
        // field 15 is therefore kept.
        for (std::size_t f = 9; f < kBlineFields; ++f) {
          const std::string c = countOf(r, f, "a count");
          any = any || (!c.empty() && c.find_first_not_of('0') != std::string::npos);
        }
        // A pitcher of a game with a designated hitter has a batting record of zeros out of
        // the batting order: he did not bat.
        if (!any && r.fields[4] == "0") continue;
      } else {
        take(kBoxHits, 8, "H");
        take(kBoxRuns, 12, "R");
        take(kBoxWalks, 14, "BB");
        take(kBoxStrikeouts, 16, "K");
        // Called for its checks alone; the result is dropped. A pitching record of zeros is not
        // skipped, since a pitcher may appear without any of these counts.
        for (std::size_t f = 5; f < kPlineFields; ++f) countOf(r, f, "a count");
      }
      // A player's batting and pitching records of one game and side meet under this key and fill
      // the two halves of one BoxLine.
      const auto key = std::pair{id, side};
      auto found = lineOf.find(key);
      if (found == lineOf.end()) {
        BoxLine line;
        line.line = r.line;
        line.game = g.id;
        line.playerId = id;
        line.club = g.clubs[side];
        // The game's own start records come first, so starters need no roster. Others are looked
        // up by id and club, and a name found in neither place stops the import.
        if (auto s = g.starters.find(id); s != g.starters.end()) {
          line.name = s->second;
        } else if (auto p = byIdAndClub.find(id + ',' + line.club); p != byIdAndClub.end()) {
          line.name = p->second->first + " " + p->second->last;
        } else {
          throw BoxScoreError(r.line, "player " + id + " of " + line.club + " in game " + g.id +
                                          " is on no roster given (--rosters FILE names the "
                                          "players a box score gives by id only)");
        }
        found = lineOf.emplace(key, file.lines.size()).first;
        file.lines.push_back(std::move(line));
      }
      // Taken only after the push_back above, which could have left an earlier reference dangling.
      BoxLine& line = file.lines[found->second];
      std::optional<StatLine>& slot = batting ? line.batting : line.pitching;
      // The slot is filled at most once, so a repeated record is refused and neither replaces nor
      // adds to the first.
      if (slot)
        throw BoxScoreError(
            r.line, "player " + id + " has two stat," + r.fields[1] + " records in game " + g.id);
      slot = std::move(stats);
    }
  }
  // Reading *date is sound here: games is not empty, and without a date every game is taken, so an
  // empty list means a date was given.
  if (file.games.empty()) throw BoxScoreError(0, "the file holds no game of " + *date);
  return file;
}

}  // namespace league
