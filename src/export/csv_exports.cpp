// The three CSV exports.
#include "export/csv.h"
#include "export/exports.h"
#include "export/plain_number.h"

namespace league {
namespace {

// A missing value still takes up its column, because leaving the field out would shift the rest of
// the record one column to the left.
void optionalNumber(CsvWriter& csv, const std::optional<float>& x) {
  if (x)
    csv.number(*x);
  else
    csv.empty();
}

}  // namespace

std::string standingsCsv(const LeagueView& view) {
  CsvWriter csv;
  csv.field("rank").field("team number").field("owner name").field("fantasy team name");
  csv.field("season points").field("latest day points").endRecord();
  // The fields of each record follow the header's order; nothing checks this, so a column added
  // above needs its value at the same place here.
  for (const Standing& s : view.standings) {
    csv.number(static_cast<float>(s.rank)).number(s.owner.teamNumber).field(s.owner.ownerName);
    csv.field(s.owner.teamName).number(s.owner.seasonPoints);
    optionalNumber(csv, s.latestDayPoints);
    csv.endRecord();
  }
  return csv.bytes();
}

std::string playersCsv(const LeagueView& view) {
  CsvWriter csv;
  csv.field("owner number").field("owner name").field("code").field("player name");
  csv.field("major-league team").field("runs").field("hits").field("rbi").field("home runs");
  csv.field("walks").field("at-bats or strikeouts").field("points").endRecord();
  for (const PlayerRecord& p : view.players) {
    // An entry whose owner number matches no owner is kept, with an empty owner name.
    const OwnerRecord* owner = view.owner(p.ownerNumber);
    csv.number(p.ownerNumber).field(owner ? owner->ownerName : "");
    csv.field(p.positionCode).field(p.playerName).field(p.mlbTeam);
    csv.number(p.runs).number(p.hits).number(p.rbi).number(p.homeRuns).number(p.walks);
    csv.number(p.atBatsOrStrikeouts).number(p.totalPoints).endRecord();
  }
  return csv.bytes();
}

std::string daysCsv(const LeagueView& view) {
  CsvWriter csv;
  csv.field("day").field("date");
  // Header and records both walk view.owners, which keeps each team's pair of columns in line. Two
  // owners give 2 + 2 × 2 = 6 fields.
  for (const OwnerRecord& o : view.owners) {
    std::string team = "team " + plainNumber(o.teamNumber);
    csv.field(team + " points").field(team + " season points");
  }
  csv.endRecord();
  for (const SeasonDay& day : view.days) {
    csv.number(static_cast<float>(day.number)).field(day.date);
    for (const OwnerRecord& o : view.owners) {
      // Looked up by team number, not by position. An owner with no entry for the day gets two
      // empty fields, so the record keeps its full width.
      const OwnerDayPoints* d = day.owner(o.teamNumber);
      optionalNumber(csv, d ? d->points : std::nullopt);
      optionalNumber(csv, d ? d->seasonPoints : std::nullopt);
    }
    csv.endRecord();
  }
  return csv.bytes();
}

}  // namespace league
