// The import's team column matched through the league's club list: full names, nicknames,
// both code tables and earlier names stand for the club the roster names; a code two clubs
// share in different tables is taken from the table of the file's other codes, or refused;
// and the summary names every team text that is no club of the list.
#include <gtest/gtest.h>

#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "league/club_file.h"
#include "menu/master_files.h"
#include "stats/csv_reader.h"
#include "stats/stats_import.h"
#include "support/command_run.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

const std::string kHeader = "team,player,pos,ab,r,h,rbi,hr,bb,so\n";

PlayerRecord rostered(float owner, const std::string& name, const std::string& team) {
  PlayerRecord p;
  p.ownerNumber = owner;
  p.positionCode = name == "PITCHING STAFF" ? "P" : "R";
  p.playerName = name;
  p.mlbTeam = team;
  return p;
}

LoadedLeague leagueOf(const ClubList& clubs, const std::vector<PlayerRecord>& players) {
  LoadedLeague league;
  league.clubs = clubs;
  league.owners[1] = OwnerRecord{1, "ABLE", "555", "ACES", 0};
  league.owners[2] = OwnerRecord{2, "BAKER", "556", "BEARS", 0};
  league.ownerCount = 2;
  for (const PlayerRecord& p : players) league.players[++league.playerCount] = p;
  return league;
}

// The entries the day credits, as "name (team): rows".
std::vector<std::string> credited(const ImportedDay& day) {
  std::vector<std::string> out;
  for (const CreditedEntry& e : day.summary.entries)
    out.push_back(e.player.playerName + " (" + e.player.mlbTeam + "): " + std::to_string(e.rows));
  return out;
}

TEST(ImportClubs, EveryNameOfAClubFindsTheRostersEntry) {
  const LoadedLeague league =
      leagueOf(todaysClubs(),
               {rostered(1, "PITCHING STAFF", "ST.LOUIS CARDS"), rostered(2, "ALONSO", "N.Y. METS"),
                rostered(1, "RUKER", "ATHLETICS"), rostered(2, "WITT", "KANSAS CITY ROYALS")});
  const std::string csv = kHeader +
                          "St. Louis Cardinals,Gray,P,,1,3,,,2,5\n"
                          "SLN,Helsley,P,,0,1,,,0,2\n"
                          "stl,Romero,P,,0,0,,,1,1\n"
                          "NYM,Alonso,1B,4,1,2,1,1,0,1\n"
                          "Mets,Alonso,1B,3,0,1,0,0,1,0\n"
                          "Oakland A\xE2\x80\x99s,Ruker,C,4,0,1,0,0,0,1\n"
                          "KC,Witt,SS,4,1,1,0,0,0,0\n"
                          "KCA,Witt,SS,1,0,0,0,0,0,0\n"
                          "Kansas-City Royals,Witt,SS,1,0,0,0,0,0,0\n"
                          "Arizona Diamondbacks,Marte,2B,4,0,0,0,0,0,2\n";
  const ImportedDay day = importDay(league, readCsv(csv), "MAY 14");
  EXPECT_EQ(credited(day),
            (std::vector<std::string>{"PITCHING STAFF (ST.LOUIS CARDS): 3", "ALONSO (N.Y. METS): 2",
                                      "RUKER (ATHLETICS): 1", "WITT (KANSAS CITY ROYALS): 3"}));
  EXPECT_EQ(day.summary.skippedRows, 1);
  EXPECT_TRUE(day.summary.unknownTeams.empty());
  // The Diamondbacks are a club of the list that no roster entry has.
  const std::string text = daySummaryText(day.summary);
  EXPECT_NE(text.find("\nrows skipped as not rostered: 1\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("no club of the league's list"), std::string::npos) << text;
}

TEST(ImportClubs, TeamsOfNoClubAreNamedWithTheirRowsAndTheDayStillImports) {
  // The 1990 list: the Rockies are no club of it; "Sox" is no single club's.
  const LoadedLeague league = leagueOf(
      builtIn1990Clubs(),
      {rostered(1, "TROUT", "CALIFORNIA ANGELS"), rostered(2, "PITCHING STAFF", "MONTREAL EXPOS")});
  const std::string csv = kHeader +
                          "Colorado Rockies,Tovar,SS,4,0,1,0,0,0,1\n"
                          "LAA,Trout,CF,4,1,1,1,1,0,1\n"
                          "Colorado Rockies,Goodman,C,3,0,0,0,0,0,1\n"
                          "Washington Nationals,Gore,P,,1,3,,,2,5\n"
                          "Sox,Nobody,C,3,0,0,0,0,0,1\n"
                          "Anaheim Angels,Nobody,C,3,0,0,0,0,0,1\n";
  const ImportedDay day = importDay(league, readCsv(csv), "MAY 14");
  EXPECT_EQ(credited(day), (std::vector<std::string>{"TROUT (CALIFORNIA ANGELS): 1",
                                                     "PITCHING STAFF (MONTREAL EXPOS): 1"}));
  EXPECT_EQ(day.summary.unknownTeams,
            (std::vector<std::pair<std::string, int>>{{"Colorado Rockies", 2}, {"Sox", 1}}));
  const std::string text = daySummaryText(day.summary);
  EXPECT_NE(text.find("credited from 2 of 6 rows\n"), std::string::npos) << text;
  EXPECT_NE(text.find("rows skipped, team \"Colorado Rockies\" is no club of the league's list: "
                      "2\nrows skipped, team \"Sox\" is no club of the league's list: 1\n"
                      "rows skipped as not rostered: 1\n"),
            std::string::npos)
      << text;
}

// Two clubs of a list that use one code in different tables.
const ClubList kSharedCode(
    ClubList::Kind::kOwn,
    {{"NORTH",
      {"SEN", "NTH", "NRT"},
      {{"SEN", kLeagueCodes}, {"NTH", kLeagueCodes}, {"NRT", kRetrosheetCodes}}},
     {"SOUTH",
      {"SEN", "STH", "SOU"},
      {{"SEN", kRetrosheetCodes}, {"STH", kLeagueCodes}, {"SOU", kRetrosheetCodes}}}});

TEST(ImportClubs, ACodeSharedAcrossTablesIsTakenFromTheTableTheFileUses) {
  const LoadedLeague league =
      leagueOf(kSharedCode, {rostered(1, "AMES", "NORTH"), rostered(2, "AMES", "SOUTH")});
  struct Case {
    const char* name;
    std::string rows;
    const char* sen;  // the club SEN is taken for; nullptr: refused, naming its line
    int line = 0;
  };
  const std::vector<Case> cases = {
      {"the common codes", "NTH,Other,C,1,0,0,0,0,0,0\nSEN,Ames,C,4,1,1,1,0,0,0\n", "NORTH"},
      {"Retrosheet's codes", "SEN,Ames,C,4,1,1,1,0,0,0\nNRT,Other,C,1,0,0,0,0,0,0\n", "SOUTH"},
      {"names only", "North,Other,C,1,0,0,0,0,0,0\nSEN,Ames,C,4,1,1,1,0,0,0\n", nullptr, 3},
      {"both tables",
       "NTH,Other,C,1,0,0,0,0,0,0\nSOU,Other,C,1,0,0,0,0,0,0\n"
       "SEN,Ames,C,4,1,1,1,0,0,0\n",
       nullptr, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CsvFile csv = readCsv(kHeader + c.rows);
    if (c.sen) {
      const ImportedDay day = importDay(league, csv, "MAY 14");
      ASSERT_EQ(day.summary.entries.size(), 1u);
      EXPECT_EQ(day.summary.entries[0].player.mlbTeam, c.sen);
    } else {
      try {
        importDay(league, csv, "MAY 14");
        ADD_FAILURE() << "not refused";
      } catch (const ImportError& e) {
        EXPECT_EQ(e.line, c.line);
        EXPECT_STREQ(e.what(),
                     "team \"SEN\" can be \"NORTH\" or \"SOUTH\", and the file's other teams do "
                     "not tell which table of codes it uses");
      }
    }
  }
}

// The command reads the league's CLUBLIST: a 1990 league moved to today's list takes today's
// names, and a damaged list is one line and status 1 with nothing changed.
TEST(ImportClubs, TheCommandMatchesThroughTheLeaguesOwnList) {
  TempDir dir, outside;
  PlayerTable p;
  p[1] = rostered(1, "RUKER", "ATHLETICS");
  dir.write("OWNERMAS", "1,\"ABLE\",\"555\",\"ACES\",0\r\n0,\"\",\"\",\"\",0\r\n");
  dir.write("TMPLAYER", playerFileBytes(p, 1, Split::kEntry));
  dir.write("CLUBLIST", clubFileBytes(todaysClubs()));
  outside.write("day.csv", kHeader + "ATH,Ruker,C,4,1,2,0,0,0,1\nTB,Caminero,3B,4,0,0,0,0,0,0\n");
  CommandRun r =
      runCommand(kImportCommand, dir.path(), {outside.file("day.csv"), "--date", "MAY 14"});
  ASSERT_EQ(r.status, kExitSuccess) << r.err;
  EXPECT_NE(r.out.find("  RUKER (ATHLETICS), owner 1: AB 4, R 1, H 2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("rows skipped as not rostered: 1\n"), std::string::npos) << r.out;

  const std::string players = *dir.read("TMPLAYER");
  dir.write("CLUBLIST", "\"ATHLETICS\"\r\n");
  r = runCommand(kImportCommand, dir.path(), {outside.file("day.csv"), "--date", "MAY 15"});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_EQ(r.err.rfind("league: CLUBLIST cannot be read: CLUBLIST:2: ", 0), 0u) << r.err;
  EXPECT_EQ(dir.read("TMPLAYER"), players);
}

}  // namespace
}  // namespace league::testing
