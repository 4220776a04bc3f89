// The day made from box lines, against real published box scores: a whole day of Retrosheet
// files against this test's own sums of their records, the same game from both formats, and
// names as box scores write them.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "boxscores/box_lines.h"
#include "league/club_list.h"
#include "stats/stats_import.h"
#include "support/box_score_data.h"
#include "support/cpu_time.h"

namespace league::testing {
namespace {

// The records of a file, split at commas, quotes dropped: this test's own reading, which
// shares nothing with the reader's.
std::vector<std::vector<std::string>> records(const std::string& bytes) {
  std::vector<std::vector<std::string>> out;
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields(1);
    for (char c : line) {
      if (c == ',')
        fields.emplace_back();
      else if (c != '"')
        fields.back() += c;
    }
    out.push_back(fields);
  }
  return out;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

struct Sums {
  int ab = 0, r = 0, h = 0, rbi = 0, hr = 0;  // a batter's
  std::vector<std::array<int, 4>> pitchers;   // a staff's: H, R, BB, K each
};

// The league of a real day: two owners, the 30 clubs' pitching staffs and the first batters
// of each club's lines (170 in all), named as the roster file writes them ("FIRST LAST"):
// 200 entries.
struct RealDay {
  LoadedLeague league;
  std::map<int, Sums> expected;  // by roster slot
  int lines = 0;                 // the day's lines: one a player and game who batted or pitched
};

RealDay realDay() {
  RealDay day;
  LoadedLeague& league = day.league;
  league.clubs = todaysClubs();
  league.owners[1] = OwnerRecord{1, "ABLE", "555-1111", "ACES", 0};
  league.owners[2] = OwnerRecord{2, "BAKER", "555-2222", "BEARS", 0};
  league.ownerCount = 2;
  std::map<std::pair<std::string, std::string>, std::string> names;  // (id, club) -> name
  for (const auto& r : records(boxScoreData("retrosheet/rosters-2025.ROS")))
    if (r.size() >= 6) names[{r[0], r[5]}] = upper(r[2] + " " + r[1]);

  std::map<std::string, int> staffOf;                           // club code -> slot
  std::map<std::pair<std::string, std::string>, int> batterOf;  // (id, club) -> slot
  std::map<std::string, int> battersOfClub;
  int slot = 0;
  auto team = [](const std::string& code) { return todaysClubs()[*todaysClubs().find(code)].text; };
  std::string clubs[2];
  std::set<std::tuple<std::string, std::string, std::string>> played;  // game, id, side
  std::string game;
  for (const auto& r : records(boxScoreData("retrosheet/2025-05-14.EBX"))) {
    if (r[0] == "id") game = r[1];
    if (r[0] == "info" && r[1] == "visteam") clubs[0] = r[2];
    if (r[0] == "info" && r[1] == "hometeam") clubs[1] = r[2];
    if (r[0] != "stat" || (r[1] != "bline" && r[1] != "pline")) continue;
    const std::string& id = r[2];
    const std::string& club = clubs[r[3] == "1"];
    auto n = [&](std::size_t i) { return std::stoi(r[i]); };
    if (r[1] == "pline") {
      played.insert({game, id, r[3]});
      if (!staffOf.count(club)) {
        staffOf[club] = ++slot;
        league.players[slot] =
            PlayerRecord{static_cast<float>(1 + slot % 2), "P", "PITCHING STAFF", team(club)};
      }
      day.expected[staffOf[club]].pitchers.push_back({n(8), n(12), n(14), n(16)});
      continue;
    }
    bool any = false;
    for (std::size_t i = 6; i < r.size(); ++i) any = any || r[i] != "0";
    if (!any && r[4] == "0") continue;  // a pitcher who did not bat
    played.insert({game, id, r[3]});
    if (!batterOf.count({id, club})) {
      if (batterOf.size() >= 170 || battersOfClub[club] >= 6) continue;
      ++battersOfClub[club];
      batterOf[{id, club}] = ++slot;
      league.players[slot] = PlayerRecord{static_cast<float>(1 + slot % 2), slot % 7 ? "R" : "I",
                                          names.at({id, club}), team(club)};
    }
    Sums& s = day.expected[batterOf[{id, club}]];
    s.ab += n(6);
    s.r += n(7);
    s.h += n(8);
    s.hr += n(11);
    s.rbi += n(12);
  }
  league.playerCount = slot;
  day.lines = static_cast<int>(played.size());
  return day;
}

std::vector<DayFile> retrosheetDay() {
  const std::vector<RosterPlayer> rosters =
      readRetrosheetRoster(boxScoreData("retrosheet/rosters-2025.ROS"));
  return {DayFile{
      "2025-05-14.EBX",
      readRetrosheetBoxScore(boxScoreData("retrosheet/2025-05-14.EBX"), rosters, std::nullopt)}};
}

TEST(RealDay, EveryRosterEntryHasTheSumOfItsRecords) {
  const RealDay day = realDay();
  ASSERT_EQ(day.league.playerCount, 200);
  const ImportedDay imported = importBoxDay(day.league, retrosheetDay(), "MAY 14");
  ASSERT_EQ(imported.summary.entries.size(), day.expected.size());
  int staffs = 0;
  for (const CreditedEntry& e : imported.summary.entries) {
    SCOPED_TRACE(e.player.playerName + " " + e.player.mlbTeam);
    const Sums& s = day.expected.at(e.slot);
    if (!s.pitchers.empty()) {
      ++staffs;
      int h = 0, r = 0, bb = 0, k = 0, points = 0;
      for (const auto& p : s.pitchers) {
        h += p[0], r += p[1], bb += p[2], k += p[3];
        points += 6 * p[3] - (p[0] + p[1] + p[2]);
      }
      EXPECT_EQ(e.pitchers, static_cast<int>(s.pitchers.size()));
      EXPECT_EQ(e.values.hits, h);
      EXPECT_EQ(e.values.runs, r);
      EXPECT_EQ(e.values.walks, bb);
      EXPECT_EQ(e.values.atBatsOrStrikeouts, k);
      EXPECT_EQ(e.values.totalPoints, points);
    } else {
      EXPECT_EQ(e.values.atBatsOrStrikeouts, s.ab);
      EXPECT_EQ(e.values.runs, s.r);
      EXPECT_EQ(e.values.hits, s.h);
      EXPECT_EQ(e.values.rbi, s.rbi);
      EXPECT_EQ(e.values.homeRuns, s.hr);
      EXPECT_EQ(e.values.totalPoints, 5 * (s.r + s.h + s.rbi + s.hr) - s.ab);
    }
  }
  EXPECT_EQ(staffs, 30);
  // Every line accounted for: the rostered players' and staffs' credited, the rest not.
  const LineCounts& total = imported.summary.total;
  EXPECT_EQ(total.read, day.lines);
  EXPECT_EQ(total.credited + total.notRostered, day.lines);
  EXPECT_EQ(total.otherClubs, 0);
  EXPECT_EQ(total.refused, 0);
  EXPECT_TRUE(imported.summary.idleEntries.empty());
}

// The same game from Retrosheet and from the Stats API: the same four files.
TEST(RealDay, OneGameFromEitherFormatIsTheSameDay) {
  struct Game {
    const char* retrosheet;
    const char* rosters;
    const char* statsApi;
  };
  for (const Game& g :
       {Game{"TOR202407010.EBX", "rosters-2024-HOU-TOR.ROS", "boxscore-744914.json"},
        Game{"DET202308220.EBX", "rosters-2023-CHN-DET.ROS", "boxscore-716896.json"},
        Game{"TOR202407010.EBX", "rosters-2024-HOU-TOR.ROS", "feedlive-744914.json"}}) {
    SCOPED_TRACE(g.statsApi);
    const BoxFile retro = readRetrosheetBoxScore(
        boxScoreData(std::string("retrosheet/") + g.retrosheet),
        readRetrosheetRoster(boxScoreData(std::string("retrosheet/") + g.rosters)), std::nullopt);
    const BoxFile api = readStatsApiBoxScore(boxScoreData(std::string("statsapi/") + g.statsApi));
    // Every player of the game on the roster, by the name the Stats API writes (accents
    // folded, in capitals), and both clubs' staffs.
    LoadedLeague league;
    league.clubs = todaysClubs();
    league.owners[1] = OwnerRecord{1, "ABLE", "", "ACES", 0};
    league.ownerCount = 1;
    std::set<std::string> clubs;
    for (const BoxLine& l : api.lines) {
      const std::string team = todaysClubs()[*todaysClubs().find(l.club)].text;
      if (clubs.insert(team).second)
        league.players[++league.playerCount] = PlayerRecord{1, "P", "PITCHING STAFF", team};
      if (l.batting)
        league.players[++league.playerCount] = PlayerRecord{1, "R", upper(l.name), team};
    }
    const ImportedDay a = importBoxDay(league, {DayFile{"r", retro}}, "D");
    const ImportedDay b = importBoxDay(league, {DayFile{"s", api}}, "D");
    EXPECT_EQ(a.statsFile, b.statsFile);
    EXPECT_EQ(a.playerMaster, b.playerMaster);
    EXPECT_EQ(a.ownerMaster, b.ownerMaster);
    EXPECT_EQ(a.summary.total.credited, b.summary.total.credited);
    EXPECT_EQ(a.summary.total.notRostered, 0);
    EXPECT_EQ(b.summary.total.notRostered, 0);
  }
}

// ---- Names as box scores write them ----------------------------------------------------

LoadedLeague kansasCity(const std::vector<std::string>& names) {
  LoadedLeague league;
  league.clubs = todaysClubs();
  league.owners[1] = OwnerRecord{1, "ABLE", "", "ACES", 0};
  league.ownerCount = 1;
  for (const std::string& n : names)
    league.players[++league.playerCount] = PlayerRecord{1, "R", n, "KANSAS CITY"};
  return league;
}

TEST(BoxScoreNames, ARosterNameNamesAPlayerInTheFormsBoxScoresUse) {
  // Bobby Witt Jr. is "Bobby Witt Jr." in the start records; every form names him alone.
  for (const char* name : {"BOBBY WITT JR.", "BOBBY WITT", "WITT", "B. WITT", "B WITT",
                           "WITT, BOBBY", "witt jr", "Witt, Bobby Jr.", "  witt  "}) {
    SCOPED_TRACE(name);
    const ImportedDay day = importBoxDay(kansasCity({name}), retrosheetDay(), "D");
    ASSERT_EQ(day.summary.entries.size(), 1u);
    EXPECT_EQ(day.summary.entries[0].values.atBatsOrStrikeouts, 3);  // 1 for 3, 2 walks
    EXPECT_TRUE(day.summary.refusals.empty());
  }
  // Another initial, or another first name, names no one.
  for (const char* name : {"J. WITT", "ROBERT WITT", "WIT"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(importBoxDay(kansasCity({name}), retrosheetDay(), "D"), ImportError);
  }
}

TEST(BoxScoreNames, AccentsApostrophesAndHyphensAreNotCounted) {
  // The Stats API writes "Jeremy Peña" and "Mauricio Dubón" (HOU, 2024-07-01).
  LoadedLeague league;
  league.clubs = todaysClubs();
  league.owners[1] = OwnerRecord{1, "ABLE", "", "ACES", 0};
  league.ownerCount = 1;
  for (const char* n : {"PENA", "M. DUBON", "DIAZ, YAINER", "MC-CORMICK"})
    league.players[++league.playerCount] = PlayerRecord{1, "R", n, "HOUSTON ASTROS"};
  const ImportedDay day = importBoxDay(
      league, {DayFile{"b", readStatsApiBoxScore(boxScoreData("statsapi/boxscore-744914.json"))}},
      "D");
  std::vector<std::string> credited;
  for (const CreditedEntry& e : day.summary.entries) credited.push_back(e.player.playerName);
  EXPECT_EQ(credited, (std::vector<std::string>{"PENA", "M. DUBON", "DIAZ, YAINER", "MC-CORMICK"}));
}

TEST(BoxScoreNames, ANameThatFitsTwoPlayersIsRefusedNamingBoth) {
  // A spreadsheet's day: two Garcias of Texas batted.
  const BoxFile csv = readCsvBoxScore(
      "team,player,ab,h\nTexas Rangers,Adolis Garcia,4,1\nTexas Rangers,Robert Garcia,1,0\n"
      "Texas Rangers,Corey Seager,4,2\n");
  LoadedLeague league;
  league.clubs = todaysClubs();
  league.owners[1] = OwnerRecord{1, "ABLE", "", "ACES", 0};
  league.ownerCount = 1;
  league.players[1] = PlayerRecord{1, "R", "GARCIA", "TEXAS"};
  league.players[2] = PlayerRecord{1, "R", "SEAGER", "TEXAS"};
  league.playerCount = 2;
  const ImportedDay day = importBoxDay(league, {DayFile{"day.csv", csv}}, "D");
  ASSERT_EQ(day.summary.entries.size(), 1u);
  EXPECT_EQ(day.summary.entries[0].player.playerName, "SEAGER");
  EXPECT_EQ(
      day.summary.refusals,
      std::vector<std::string>{"roster entry \"GARCIA\" (TEXAS) fits 2 players of the day: "
                               "\"Adolis Garcia\" of \"Texas Rangers\" and \"Robert Garcia\" of "
                               "\"Texas Rangers\"; their lines are not credited"});
  EXPECT_EQ(day.summary.total.refused, 2);
  EXPECT_EQ(day.summary.total.credited, 1);
  // The whole name still names one of them.
  league.players[1].playerName = "ADOLIS GARCIA";
  EXPECT_EQ(importBoxDay(league, {DayFile{"day.csv", csv}}, "D").summary.entries.size(), 2u);
}

TEST(BoxScoreNames, APlayerWhoPlayedForAnotherClubIsCreditedAndListed) {
  // The roster still has Bichette with the Yankees; on 2025-05-14 he played for Toronto.
  LoadedLeague league = kansasCity({"BOBBY WITT"});
  league.players[++league.playerCount] = PlayerRecord{1, "R", "BO BICHETTE", "N.Y. YANKEES"};
  ImportedDay day = importBoxDay(league, retrosheetDay(), "D");
  ASSERT_EQ(day.summary.entries.size(), 2u);
  EXPECT_EQ(day.summary.moved,
            std::vector<std::string>{"BO BICHETTE (N.Y. YANKEES) played for TOR"});
  // Not when another roster entry names the same player too, nor when the name fits two
  // players of the day (Wilson: four clubs had one).
  league.players[++league.playerCount] = PlayerRecord{1, "R", "BICHETTE", "TORONTO"};
  league.players[++league.playerCount] = PlayerRecord{1, "R", "WILSON", "KANSAS CITY"};
  day = importBoxDay(league, retrosheetDay(), "D");
  EXPECT_TRUE(day.summary.moved.empty());
  std::vector<std::string> credited;
  for (const CreditedEntry& e : day.summary.entries) credited.push_back(e.player.playerName);
  EXPECT_EQ(credited, (std::vector<std::string>{"BOBBY WITT", "BICHETTE"}));
}

TEST(BoxScoreDay, TheSummaryAccountsForEveryLineOfEveryFile) {
  LoadedLeague league = kansasCity({"BOBBY WITT", "NOBODY AT ALL"});
  league.players[++league.playerCount] = PlayerRecord{1, "P", "PITCHING STAFF", "TORONTO"};
  std::vector<DayFile> files = retrosheetDay();
  files.push_back(DayFile{
      "extra.csv", readCsvBoxScore("team,player,ab,h,notes\nSaskatoon Berries,"
                                   "Jim Dandy,4,1,x\nKansas City Royals,Someone Else,3,0,\n")});
  const ImportedDay day = importBoxDay(league, files, "D");
  const std::string text = daySummaryText(day.summary, true);
  EXPECT_NE(text.find("lines: 511 read, 5 credited, 505 not rostered, 1 of clubs not in the "
                      "league's list, 0 refused\n"
                      "  2025-05-14.EBX (retrosheet): 509 read, 5 credited, 504 not rostered, 0 of "
                      "clubs not in the league's list, 0 refused\n"
                      "  extra.csv (csv): 2 read, 0 credited, 1 not rostered, 1 of clubs not in "
                      "the league's list, 0 refused\n"
                      "  extra.csv: columns not read: \"notes\"\n"
                      "clubs not in the league's list: \"Saskatoon Berries\" (1 line)\n"
                      "roster entries with no line: 1\n"
                      "  NOBODY AT ALL (KANSAS CITY)\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(daySummaryText(day.summary).find("  NOBODY AT ALL"), std::string::npos);
}

// A real day of 17 games, all 30 clubs and 509 lines (473 players), read and imported against a
// roster of 200 entries in under 10 ms of CPU: the best of a few runs, so a busy machine does not
// count.
TEST(BoxScoreSpeed, ADayOfBoxScoresInUnder10MillisecondsOfCpu) {
  if (kSanitized) GTEST_SKIP() << "a sanitized build is slower by design; its time proves nothing";
  const RealDay day = realDay();
  ASSERT_EQ(day.league.playerCount, 200);
  const std::string ebx = boxScoreData("retrosheet/2025-05-14.EBX");
  const std::string ros = boxScoreData("retrosheet/rosters-2025.ROS");
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    const double start = cpuMilliseconds();
    std::vector<DayFile> files{
        DayFile{"d", readRetrosheetBoxScore(ebx, readRetrosheetRoster(ros), std::nullopt)}};
    const ImportedDay imported = importBoxDay(day.league, files, "MAY 14");
    best = std::min(best, cpuMilliseconds() - start);
    ASSERT_EQ(imported.summary.total.read, 509);
  }
  EXPECT_LT(best, 10.0);
}

}  // namespace
}  // namespace league::testing
