// A game's box score as lines, one a player: the published formats (a CSV of a spreadsheet or
// an export, Retrosheet's box-score event files with their rosters, the Stats API's game box
// scores) each read into the same list.
//
// A line keeps what its source says: the player's id (where the source has one), his name and
// his club as written there, and his batting line and/or his pitching line. A player who
// pitched and batted has both; a pitcher who did not bat (a designated-hitter game) has only
// his pitching line. The numbers are kept as the decimal texts of the source ("" for none):
// the day they make is added up exactly, and its range checked, where it is scored.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace league {

enum BoxStat { kBoxAtBats, kBoxRuns, kBoxHits, kBoxRbi, kBoxHomeRuns, kBoxWalks, kBoxStrikeouts };
inline constexpr std::size_t kBoxStatCount = 7;
// The short names the summary and the messages give them.
inline constexpr std::array<std::string_view, kBoxStatCount> kBoxStatNames = {
    "ab", "r", "h", "rbi", "hr", "bb", "so"};

struct StatLine {
  std::array<std::string, kBoxStatCount> cells;  // decimal texts; "" is 0
};

struct BoxLine {
  int line = 0;          // the line of the file it was read from (0: the file has no lines)
  std::string game;      // the game it belongs to, as the source names it ("" when not named)
  std::string playerId;  // the source's id of the player ("" when it has none)
  std::string name;      // as the source writes it
  std::string club;      // as the source writes it
  std::optional<StatLine> batting;
  std::optional<StatLine> pitching;
};

enum class BoxFormat { kCsv, kRetrosheet, kRetrosheetRoster, kStatsApi };

std::string_view formatName(BoxFormat format);

struct BoxFile {
  BoxFormat format = BoxFormat::kCsv;
  std::vector<BoxLine> lines;
  std::vector<std::string> unreadColumns;  // a CSV's columns that no statistic is read from
  std::vector<std::string> games;          // the games read, in file order
};

// A file that cannot be read as its format. line is the line of the file (0: none).
struct BoxScoreError : std::runtime_error {
  BoxScoreError(int at, const std::string& message) : std::runtime_error(message), line(at) {}
  int line;
};

// The largest file any reader takes: a Stats API live feed of a long game is about 2 MB.
inline constexpr std::size_t kMaxBoxScoreBytes = 16 * 1024 * 1024;

// The format of a file, told from its first bytes: JSON, Retrosheet records ("id," first),
// a Retrosheet roster (seven fields a line), otherwise CSV.
BoxFormat detectFormat(std::string_view bytes);

// Checks common to every reader: the size, and UTF-8 throughout (the line of the first
// byte that is not).
void checkBoxScoreBytes(std::string_view bytes);

// ---- CSV ----------------------------------------------------------------------------------

// A CSV in the import's columns: team and player needed; pos (P, SP and RP are pitchers),
// role or type (batting or pitching) where a file gives a player's two lines as two rows;
// ab r h rbi hr bb so, each also under the names exports write (k, strikeouts, so, walks,
// base_on_balls, at_bats, runs, hits, home_runs, ...). Any other column is named in
// unreadColumns. A row with a number cell that is not a plain decimal is an error.
// A CsvError is left as it is.
BoxFile readCsvBoxScore(std::string_view bytes);
struct CsvFile;
BoxFile csvBoxScore(const CsvFile& csv);

// ---- Retrosheet ---------------------------------------------------------------------------

// A Retrosheet roster: id,last,first,bats,throws,club,position a line. A player traded in the
// season is on each of his clubs' rosters.
struct RosterPlayer {
  std::string id;
  std::string club;
  std::string first;
  std::string last;
};
std::vector<RosterPlayer> readRetrosheetRoster(std::string_view bytes);

// The games of a box-score event file: the stat,bline and stat,pline records of each, the
// players named from the game's start records and from the rosters (by id and club), the
// clubs as the game's visteam and hometeam codes give them. date, when given (YYYY-MM-DD),
// keeps the games of that date only; without it, a file of games of more than one date is an
// error. A player of no start record and no roster line is an error naming him.
BoxFile readRetrosheetBoxScore(std::string_view bytes, const std::vector<RosterPlayer>& rosters,
                               const std::optional<std::string>& date);

// ---- Stats API ----------------------------------------------------------------------------

// A game's box score (/api/v1/game/{gamePk}/boxscore) or a feed/live response holding one.
BoxFile readStatsApiBoxScore(std::string_view bytes);

// A game of a schedule (/api/v1/schedule?sportId=1&date=...).
struct ScheduledGame {
  long long gamePk = 0;
  std::string gameType;       // "R": the regular season
  std::string officialDate;   // the date it counts for (a postponed game: the new one)
  std::string detailedState;  // "Final", "Postponed", "In Progress", ...
  std::string codedState;     // "F" final, "D" postponed, "C" cancelled, "T" suspended, ...
  std::string away;           // the clubs' names
  std::string home;
  bool final() const;  // over, and its box score complete
};
std::vector<ScheduledGame> readStatsApiSchedule(std::string_view bytes);

}  // namespace league
