// A day's statistics from a CSV file, with exactly the result of typing them into the
// stats-entry run: the same TMSTATS.TMP, DAILYTOT.TMP, OWNERMAS and TMPLAYER, byte for byte.
//
// Columns are named in the header row, in any order and any case: team and player (needed),
// pos, and the statistics ab, r, h, rbi, hr, bb and so; other columns are ignored and an empty
// cell is 0. A row whose pos is P is a pitcher: its h, r, bb and so go to the pitching staff
// of its team (the roster entry of code "P" named "PITCHING STAFF"). Every other row is a
// batter: its ab, r, h, rbi and hr go to the batting entry of its team and name. Teams and
// names match ignoring case, leading and trailing blanks and repeated blanks. A team is also
// matched through the league's club list: a club's text, full name, nickname, codes and
// earlier names (league/club_list.h) all stand for the club, so "St. Louis Cardinals", "STL"
// and "SLN" find the roster's "ST.LOUIS CARDS". A code that two clubs share in different code
// tables is taken from the table the file's other codes come from, or refused when they do
// not tell. A row that matches no roster entry is skipped and counted (a team that is no club
// of the list by its own count); one that matches two is an error.
//
// The day is the run the operator would have typed: every roster entry with rows is entered
// once, in roster order. A staff's rows are its pitchers, one form each, in file order. A
// batter's rows (a double-header) stand for one typed form: each number is the sum of the
// rows' numbers, as the operator would add them up and type the total.
//
// Numbers are plain decimals (an optional sign, digits, at most one point): the import refuses
// anything else rather than guess what a spreadsheet meant by it. A number is converted
// exactly as typing it would be, and must lie in the forms' range, -50 to 1000, as must a
// batter's sum, which stands for one typed answer. Sums are worked out exactly in decimal,
// so that 0.1 + 0.2 is the 0.3 the operator would type.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "league/club_list.h"
#include "league/file_store.h"
#include "league/records.h"
#include "stats/csv_reader.h"
#include "stats/scoring.h"

namespace league {

// A file whose rows cannot be imported. line is the line of the file (0: none in particular).
struct ImportError : std::runtime_error {
  ImportError(int at, const std::string& message) : std::runtime_error(message), line(at) {}
  int line;
};

// The league's own files cannot give a day to credit: missing, damaged, no owners, no players.
struct LeagueFilesError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The league as a stats-entry run loads it.
struct LoadedLeague {
  ClubList clubs = builtIn1990Clubs();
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
  int slot = 0;                // its PlayerTable slot
  PlayerRecord player;         // as the day leaves it
  EntryValues values;          // the entry's numbers and points, as TMSTATS.TMP holds them
  int pitchers = 0;            // a staff's pitchers (one a row); 0 for a batter
  int rows = 0;                // the rows that made the entry
  bool ownerCredited = false;  // false for code "I" and for an owner who is not on file
};

struct OwnerDay {
  float teamNumber = 0;
  std::string ownerName;
  std::string teamName;
  float points = 0;
};

struct DaySummary {
  std::string gameDate;
  std::vector<OwnerDay> owners;        // every loaded owner, in team-number order
  std::vector<CreditedEntry> entries;  // in roster order
  int rows = 0;
  int skippedRows = 0;  // rows that match no roster entry
  // Of them, the team texts that are no club of the league's list (nor any roster entry's
  // team), each with its rows, in the order the file first gives them.
  std::vector<std::pair<std::string, int>> unknownTeams;
};

// The new bytes of the four files and what they credit.
struct ImportedDay {
  std::string statsFile;
  std::string dailyTotals;
  std::string ownerMaster;
  std::string playerMaster;
  DaySummary summary;
};

ImportedDay importDay(const LoadedLeague& league, const CsvFile& csv, std::string_view gameDate);

// What the day credits, as lines for the operator to read.
std::string daySummaryText(const DaySummary& summary);

// The date at the head of a DAILYTOT.TMP: the latest stats day. Nothing when the file does
// not hold one.
std::optional<std::string> dailyTotalsDate(std::string_view bytes);

// Whether the stats-entry run could have stored this date: printable characters, no double
// quote, and short enough to type. Otherwise the reason it could not.
std::optional<std::string> gameDateFault(std::string_view date);

}  // namespace league
