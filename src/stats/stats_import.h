// A day's statistics from box lines (boxscores/box_lines.h: a CSV, Retrosheet's box-score
// event files, the Stats API's box scores), with exactly the result of typing them into the
// stats-entry run: the same TMSTATS.TMP, DAILYTOT.TMP, OWNERMAS and TMPLAYER, byte for byte.
//
// A pitching line goes to the pitching staff of its club (the roster entry of code "P" named
// "PITCHING STAFF"); a batting line goes to the batting entry of its club that its player's
// name names (importBoxDay below says how). Clubs are found through the league's club list.
// A line that matches no roster entry is counted, by why; one that matches two is an error.
//
// The day is the run the operator would have typed: every roster entry with lines is entered
// once, in roster order. A staff's lines are its pitchers, one form each, in file order. A
// batter's lines (a double-header) stand for one typed form: each number is the sum of the
// lines' numbers, as the operator would add them up and type the total.
//
// Numbers are plain decimals (an optional sign, digits, at most one point): the import refuses
// anything else rather than guess what a spreadsheet meant by it. A number is converted
// exactly as typing it would be, and must lie in the forms' range, -50 to 1000, as must a
// batter's sum, which stands for one typed answer. Sums are worked out exactly in decimal,
// so that 0.1 + 0.2 is the 0.3 the operator would type.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "boxscores/box_lines.h"
#include "boxscores/csv_reader.h"
#include "league/club_list.h"
#include "league/file_store.h"
#include "league/records.h"
#include "stats/scoring.h"

namespace league {

// A file whose rows cannot be imported. line is the line of the file (0: none in particular).
// file is the file's name as the import was given it ("": the one file of the import).
struct ImportError : std::runtime_error {
  ImportError(int at, const std::string& message) : std::runtime_error(message), line(at) {}
  ImportError(std::string in, int at, const std::string& message)
      : std::runtime_error(message), line(at), file(std::move(in)) {}
  int line;
  std::string file;
};

// The league's own files cannot give a day to credit: missing, damaged, no owners, no players.
struct LeagueFilesError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The league as a stats-entry run loads it.
struct LoadedLeague {
  ClubList clubs = builtIn1990Clubs();  // the league's list of clubs
  OwnerTable owners;
  int ownerCount = 0;
  PlayerTable players;
  int playerCount = 0;
};

// The run's own loads of OWNERMAS and TMPLAYER, and the league's club list. A LeagueFilesError
// names the file that is missing, damaged or unreadable, or says that there are no owners or no
// players to credit.
LoadedLeague loadLeague(FileStore& files);

// One roster entry of the day.
struct CreditedEntry {
  int slot = 0;         // its PlayerTable slot
  PlayerRecord player;  // as the day leaves it
  PlayerRecord values;  // the entry's numbers, points in totalPoints, as TMSTATS.TMP has them
  int pitchers = 0;     // a staff's pitchers (one a row); 0 for a batter
  int rows = 0;         // the rows that made the entry
  bool ownerCredited = false;  // false for code "I" and for an owner who is not on file
};

struct OwnerDay {
  float teamNumber = 0;
  std::string ownerName;
  std::string teamName;
  float points = 0;
};

// What became of a file's lines (a line: one player's batting and/or pitching of one game).
// A line is credited when any part of it was.
struct LineCounts {
  int read = 0;
  int credited = 0;
  int notRostered = 0;  // of a club of the league's list, matching no roster entry
  int otherClubs = 0;   // of a club not in the league's list
  int refused = 0;      // of a player a roster name fits together with another player
  LineCounts& operator+=(const LineCounts& other);
};

struct FileAccount {
  std::string name;
  BoxFormat format = BoxFormat::kCsv;
  LineCounts lines;
  std::vector<std::string> unreadColumns;
};

struct DaySummary {
  std::string gameDate;
  std::vector<OwnerDay> owners;        // every loaded owner, in team-number order
  std::vector<CreditedEntry> entries;  // in roster order
  std::vector<FileAccount> files;      // in the order given
  LineCounts total;
  // The club texts that are no club of the league's list (nor any roster entry's team), each
  // with its lines, in the order the files first give them.
  std::vector<std::pair<std::string, int>> unknownTeams;
  std::vector<std::string> refusals;     // each roster name that fits two players, and them
  std::vector<std::string> moved;        // rostered players credited for another club
  std::vector<std::string> idleEntries;  // roster entries with no line, "NAME (TEAM)"
  int rows = 0;                          // the lines read
  int skippedRows = 0;                   // the lines not credited
};

// The new bytes of the four files and what they credit.
struct ImportedDay {
  std::string statsFile;
  std::string dailyTotals;
  std::string ownerMaster;
  std::string playerMaster;
  DaySummary summary;
};

// A file of the day, read into its box lines; name is how the operator gave it.
struct DayFile {
  std::string name;
  BoxFile box;
};

// The day of the box lines of every file, in the order given. A line's club is looked up in
// the league's club list by any of its names and codes (league/club_list.h): a code that two
// clubs share in different code tables is taken from the table the file's other codes come
// from, or refused when they do not tell. A roster team that is no club of the list matches
// its own name as written.
//
// A batter's lines go to the batting roster entry of his club whose name names him alone
// among that club's players of the day: his whole name first; else his last name, an
// initial and his last name, or "LAST, FIRST" (case, accents, full stops, apostrophes,
// hyphens and a Jr./Sr./II/III/IV not counted). A roster name that fits two players is
// refused: neither is credited, and the summary names them. A rostered player with no line
// for his own club is credited with the lines of another club's player when his name names
// only that one player of the day and no other roster entry names him (he has been traded);
// the summary lists him. A pitcher's line goes to his club's pitching staff.
ImportedDay importBoxDay(const LoadedLeague& league, const std::vector<DayFile>& files,
                         std::string_view gameDate);

// The day of one CSV file.
ImportedDay importDay(const LoadedLeague& league, const CsvFile& csv, std::string_view gameDate);

// What the day credits, as lines for the operator to read; verbose names every roster entry
// that had no line.
std::string daySummaryText(const DaySummary& summary, bool verbose = false);

// The date at the head of a DAILYTOT.TMP: the latest stats day. Nothing when the file does
// not hold one.
std::optional<std::string> dailyTotalsDate(std::string_view bytes);

// Whether the stats-entry run could have stored this date: printable characters, no double
// quote, and short enough to type. Otherwise the reason it could not.
std::optional<std::string> gameDateFault(std::string_view date);

}  // namespace league
