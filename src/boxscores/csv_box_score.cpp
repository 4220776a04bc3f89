// A day's CSV, read into box lines: the import's own columns and the names that spreadsheets
// and box-score exports give the same columns.
#include <array>
#include <utility>

#include "boxscores/box_lines.h"
#include "boxscores/csv_reader.h"
#include "league/quoted_text.h"

namespace league {
namespace {

// Brings a header name to the form of the keys in kColumnNames: outer blanks and tabs go, ASCII
// capitals become small, and inner blanks and hyphens become underscores. " At-Bats " gives
// "at_bats". A tab inside the name stays, so such a name matches no key.
std::string columnKey(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  std::string key;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == ' ' || c == '-') c = '_';
    key += c;
  }
  return key;
}

// Works through columnKey, so an inner blank or hyphen comes out as an underscore here too: " sp "
// gives "SP", "two way" gives "TWO_WAY".
std::string upperTrimmed(std::string_view s) {
  std::string key = columnKey(s);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

// The counts follow the four text columns in BoxStat order, so kFirstStat + s is the column of
// stat s. Reordering one side without the other would put counts under the wrong stat.
constexpr std::size_t kTeam = 0, kPlayer = 1, kPos = 2, kRole = 3, kFirstStat = 4;
constexpr std::size_t kColumns = kFirstStat + kBoxStatCount;

// Every name a column is known by, as columnKey gives it.
struct ColumnName {
  std::size_t column;
  std::string_view key;
};
// The size must equal the number of entries. With a larger size the spare entries would be column
// 0 with an empty key, and a blank header cell would then be taken for the team column.
constexpr std::array<ColumnName, 30> kColumnNames = {{
    {kTeam, "team"},
    {kTeam, "club"},
    {kPlayer, "player"},
    {kPlayer, "name"},
    {kPlayer, "player_name"},
    {kPos, "pos"},
    {kPos, "position"},
    {kRole, "role"},
    {kRole, "type"},
    {kFirstStat + kBoxAtBats, "ab"},
    {kFirstStat + kBoxAtBats, "at_bats"},
    {kFirstStat + kBoxAtBats, "atbats"},
    {kFirstStat + kBoxRuns, "r"},
    {kFirstStat + kBoxRuns, "runs"},
    {kFirstStat + kBoxHits, "h"},
    {kFirstStat + kBoxHits, "hits"},
    {kFirstStat + kBoxRbi, "rbi"},
    {kFirstStat + kBoxRbi, "runs_batted_in"},
    {kFirstStat + kBoxHomeRuns, "hr"},
    {kFirstStat + kBoxHomeRuns, "home_runs"},
    {kFirstStat + kBoxHomeRuns, "homeruns"},
    {kFirstStat + kBoxWalks, "bb"},
    {kFirstStat + kBoxWalks, "walks"},
    {kFirstStat + kBoxWalks, "base_on_balls"},
    {kFirstStat + kBoxWalks, "baseonballs"},
    {kFirstStat + kBoxStrikeouts, "so"},
    {kFirstStat + kBoxStrikeouts, "k"},
    {kFirstStat + kBoxStrikeouts, "strikeouts"},
    {kFirstStat + kBoxStrikeouts, "strike_outs"},
    {kFirstStat + kBoxStrikeouts, "strikeout"},
}};

// An empty or unknown position is no pitcher's, so a row with neither role nor position becomes a
// batting line.
bool isPitcherPosition(std::string_view pos) {
  const std::string p = upperTrimmed(pos);
  return p == "P" || p == "SP" || p == "RP";
}

}  // namespace

// A CsvError from readCsv is not caught here; faults in the meaning of the header or a row come
// from csvBoxScore as BoxScoreError.
BoxFile readCsvBoxScore(std::string_view bytes) {
  checkBoxScoreBytes(bytes);
  return csvBoxScore(readCsv(bytes));
}

BoxFile csvBoxScore(const CsvFile& csv) {
  BoxFile file;
  file.format = BoxFormat::kCsv;
  // For each known column, the index of its field in the header, or -1 while the header has not
  // named it.
  std::array<int, kColumns> at;
  at.fill(-1);
  for (std::size_t i = 0; i < csv.header.fields.size(); ++i) {
    const std::string& written = csv.header.fields[i];
    const std::string key = columnKey(written);
    bool known = false;
    for (const ColumnName& name : kColumnNames) {
      if (name.key != key) continue;
      known = true;
      // Two headers may not fill one column. With "AB,At Bats" the second key, at_bats, finds the
      // slot already holding 0, and the message names ab and at_bats; with "AB,ab" it says twice.
      if (at[name.column] >= 0)
        throw BoxScoreError(
            csv.header.line,
            "the header row names column " +
                std::string(
                    columnKey(csv.header.fields[static_cast<std::size_t>(at[name.column])])) +
                (key == columnKey(csv.header.fields[static_cast<std::size_t>(at[name.column])])
                     ? " twice"
                     : " and " + key + ", two names of one column"));
      at[name.column] = static_cast<int>(i);
    }
    // Kept as the file writes it, not as its key, so the user can recognise the column.
    if (!known) file.unreadColumns.push_back(written);
  }
  for (auto [column, name] : {std::pair{kTeam, "team"}, {kPlayer, "player"}})
    if (at[column] < 0)
      throw BoxScoreError(csv.header.line, std::string("the header row has no column ") + name +
                                               " (the columns needed are team and player)");
  for (const CsvRow& row : csv.rows) {
    // An optional column that the header lacks reads as empty text. The index needs no check
    // because readCsv refuses rows whose field count differs from the header's; a CsvFile built
    // another way must keep to that.
    auto cell = [&](std::size_t column) -> std::string {
      return at[column] < 0 ? std::string() : row.fields[static_cast<std::size_t>(at[column])];
    };
    BoxLine line;
    line.line = row.line;
    line.name = cell(kPlayer);
    line.club = cell(kTeam);
    StatLine stats;
    // Counts are copied as text; nothing here checks that they are numbers.
    for (std::size_t s = 0; s < kBoxStatCount; ++s) stats.cells[s] = cell(kFirstStat + s);
    // A written role outranks the position: a row with position P and role batting is a batting
    // line. Only an empty role lets the position decide.
    const std::string role = upperTrimmed(cell(kRole));
    bool pitching = false;
    if (role == "PITCHING" || role == "PITCHER") {
      pitching = true;
    } else if (role == "BATTING" || role == "BATTER") {
      // The role column must exist when the error below is reached, since a missing one reads as
      // empty; that keeps at[kRole] from being -1 there.
      pitching = false;
    } else if (!role.empty()) {
      throw BoxScoreError(
          row.line, "column " + columnKey(csv.header.fields[static_cast<std::size_t>(at[kRole])]) +
                        ": " + quotedText(cell(kRole)) + " is neither batting nor pitching");
    } else {
      pitching = isPitcherPosition(cell(kPos));
    }
    (pitching ? line.pitching : line.batting) = std::move(stats);
    file.lines.push_back(std::move(line));
  }
  return file;
}

}  // namespace league
