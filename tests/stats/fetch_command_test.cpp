// `league fetch DATE` against the tests' own server on the loopback address, replaying the
// Stats API's recorded responses of 2024-07-01 and 2022-04-07, and giving each fault a real
// service gives. Every fault is one line naming the request, status 1 and the folder as it
// was; once the fault is gone, the same fetch succeeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>

#include "app/commands/command.h"
#include "app/commands/command_line.h"
#include "app/commands/exit_status.h"
#include "league/folder_lock.h"
#include "league/record_format.h"
#include "menu/master_files.h"
#include "support/box_score_data.h"
#include "support/command_run.h"
#include "support/cpu_time.h"
#include "support/replay_server.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

using Reply = ReplayServer::Reply;
using Kind = ReplayServer::Reply::Kind;

const std::string kSchedule = "/api/v1/schedule?sportId=1&date=2024-07-01";
const std::string kBoxScore = "/api/v1/game/744914/boxscore";

// The recorded schedule of 2024-07-01 cut down to its one game whose box score is recorded,
// Houston at Toronto (744914): the other two games' box scores were not recorded.
std::string oneGameSchedule() {
  nlohmann::json s = nlohmann::json::parse(boxScoreData("statsapi/schedule-2024-07-01.json"));
  auto& games = s["dates"][0]["games"];
  nlohmann::json kept = nlohmann::json::array();
  for (const auto& g : games)
    if (g["gamePk"] == 744914) kept.push_back(g);
  games = kept;
  return s.dump();
}

std::map<std::string, std::string> snapshot(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : dir.listing())
    if (!name.ends_with("-shm")) files[name] = dir.read(name).value_or("");
  return files;
}

class FetchCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    writeLeague(dir);
    server.answer(kSchedule, {Reply{200, oneGameSchedule()}});
    server.answer(kBoxScore, {Reply{200, boxScoreData("statsapi/boxscore-744914.json")}});
  }

  // Two owners; both clubs' staffs, and Bregman, Alvarez and Bichette.
  static void writeLeague(const TempDir& into) {
    OwnerTable o;
    o[1] = OwnerRecord{1, "ABLE", "555-1111", "ACES", 0};
    o[2] = OwnerRecord{2, "BAKER", "555-2222", "BEARS", 0};
    PlayerTable p;
    p[1] = PlayerRecord{1, "P", "PITCHING STAFF", "HOUSTON ASTROS"};
    p[2] = PlayerRecord{2, "R", "BREGMAN", "HOUSTON ASTROS"};
    p[3] = PlayerRecord{1, "R", "Y. ALVAREZ", "HOUSTON ASTROS"};
    p[4] = PlayerRecord{2, "P", "PITCHING STAFF", "TORONTO BLUE JAYS"};
    p[5] = PlayerRecord{1, "I", "BICHETTE", "TORONTO BLUE JAYS"};
    into.write("OWNERMAS", ownerFileBytes(o, 2));
    into.write("TMPLAYER", playerFileBytes(p, 5, Split::kEntry));
    into.write("TMSTATS.TMP", "");
    into.write("DAILYTOT.TMP", "\"YESTERDAY\"\r\n0,\"\",\"\",0\r\n");
  }

  CommandRun fetch(std::vector<std::string> arguments) {
    return runCommand(kFetchCommand, dir.path(), std::move(arguments));
  }

  TempDir dir;
  TempDir cache;
  ReplayServer server;
  ScopedEnvironment url{"LEAGUE_STATS_URL", server.url()};
  ScopedEnvironment xdg{"XDG_CACHE_HOME", cache.path()};
  // A short time-out, so that a server that never answers costs well under a second a try.
  ScopedEnvironment timeOut{"LEAGUE_FETCH_TIMEOUT", "0.3"};
};

TEST_F(FetchCommand, TheDayIsTheDayItsBoxScoreImports) {
  const CommandRun r = fetch({"2024-07-01"});
  ASSERT_EQ(r.status, kExitSuccess) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("day \"JULY 1\": 5 roster entries credited from 10 of 26 lines\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("saved as commit 2 (stats JULY 1)\n"), std::string::npos) << r.out;

  // The same game imported from its file leaves the same four files.
  TempDir imported;
  writeLeague(imported);
  TempDir files;
  files.write("744914.json", boxScoreData("statsapi/boxscore-744914.json"));
  const CommandRun i =
      runCommand(kImportCommand, imported.path(), {files.file("744914.json"), "--date", "JULY 1"});
  ASSERT_EQ(i.status, kExitSuccess) << i.err;
  for (const char* name : {"TMSTATS.TMP", "DAILYTOT.TMP", "OWNERMAS", "TMPLAYER"})
    EXPECT_EQ(dir.read(name), imported.read(name)) << name;
  // Bregman: 4 AB, 1 R, 2 H; Alvarez 3 AB, 1 R, 1 H, 2 RBI.
  EXPECT_NE(
      r.out.find("  BREGMAN (HOUSTON ASTROS), owner 2: AB 4, R 1, H 2, RBI 0, HR 0; 11 points\n"),
      std::string::npos);
}

// The service is asked before the folder's lock is taken: a console program started in the
// folder while the box scores come in is not kept out by them.
TEST_F(FetchCommand, DownloadsBeforeTakingTheFolder) {
  std::optional<FolderLock> other = FolderLock::acquire(dir.path());
  ASSERT_TRUE(other.has_value());
  const auto before = snapshot(dir);
  const CommandRun r = runCommandLineIn(dir.path(), {"fetch", "2024-07-01"});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_EQ(r.err, "league: another league program is already running in this folder\n");
  EXPECT_EQ(server.requests(), 2) << "the schedule and the box score, before the lock";
  EXPECT_EQ(snapshot(dir), before);
  other.reset();
  EXPECT_EQ(runCommandLineIn(dir.path(), {"fetch", "2024-07-01"}).status, kExitSuccess);
}

TEST_F(FetchCommand, AFinishedDayIsFetchedAgainFromTheCacheAlone) {
  const CommandRun first = fetch({"2024-07-01", "--dry-run"});
  ASSERT_EQ(first.status, kExitSuccess) << first.err;
  EXPECT_EQ(server.requests(), 2);
  EXPECT_EQ(cache.listing(), std::vector<std::string>{"league"});
  const CommandRun again = fetch({"2024-07-01", "--dry-run"});
  EXPECT_EQ(again.out, first.out);
  EXPECT_EQ(server.requests(), 2) << "no request the second time";
  // Even with the service failing.
  server.answer(kSchedule, {Reply{500, "{}"}});
  server.answer(kBoxScore, {Reply{500, "{}"}});
  EXPECT_EQ(fetch({"2024-07-01", "--dry-run"}).out, first.out);
  EXPECT_EQ(server.requests(kSchedule) + server.requests(kBoxScore), 0);
  SetUp();
  // --refresh asks again.
  EXPECT_EQ(fetch({"2024-07-01", "--dry-run", "--refresh"}).status, kExitSuccess);
  EXPECT_EQ(server.requests(kSchedule), 1);
  EXPECT_EQ(server.requests(kBoxScore), 1);
}

TEST_F(FetchCommand, ALabelOfTheOperatorsOwnAndTheSameDayGuard) {
  ASSERT_EQ(fetch({"2024-07-01", "--date", "JULY 1, 2024"}).status, kExitSuccess);
  EXPECT_EQ(dir.read("DAILYTOT.TMP")->substr(0, 14), "\"JULY 1, 2024\"");
  const auto before = snapshot(dir);
  const CommandRun twice = fetch({"2024-07-01", "--date", "JULY 1, 2024"});
  EXPECT_EQ(twice.status, kExitFailure);
  EXPECT_EQ(twice.err,
            "league: the latest stats day is already \"JULY 1, 2024\": importing it again "
            "would count it twice (give --again if that is meant)\n");
  EXPECT_EQ(snapshot(dir), before);
}

struct Fault {
  const char* name;
  // What the server does wrong; the test's own set-up is put back for the retry.
  void (*arrange)(ReplayServer&);
  const char* request;  // the request the message names
  const char* why;
};

const Fault kFaults[] = {
    {"no schedule (404)",
     [](ReplayServer& s) {
       s.answer(kSchedule, {Reply{404, "{}"}});
     },
     "the schedule of 2024-07-01 (URL/api/v1/schedule?sportId=1&date=2024-07-01)",
     "the service answered 404 Not Found"},
    {"an error of the service every time (500)",
     [](ReplayServer& s) {
       s.answer(kSchedule, {Reply{500, "{}"}});
     },
     "the schedule of 2024-07-01 (URL/api/v1/schedule?sportId=1&date=2024-07-01)",
     "the service answered 500 Internal Server Error (3 tries)"},
    {"no answer in time",
     [](ReplayServer& s) {
       s.answer(kBoxScore, {Reply{200, "", Kind::kSilent}});
     },
     "game 744914 (Houston Astros at Toronto Blue Jays)'s box score "
     "(URL/api/v1/game/744914/boxscore)",
     "no answer within 0.3 s (3 tries)"},
    {"a body cut short",
     [](ReplayServer& s) {
       s.answer(kBoxScore,
                {Reply{200, boxScoreData("statsapi/boxscore-744914.json"), Kind::kCutShort}});
     },
     "game 744914 (Houston Astros at Toronto Blue Jays)'s box score "
     "(URL/api/v1/game/744914/boxscore)",
     "the response was cut short (3 tries)"},
    {"a body that is not JSON",
     [](ReplayServer& s) {
       s.answer(kBoxScore, {Reply{200, "<html>Service Unavailable</html>"}});
     },
     "game 744914 (Houston Astros at Toronto Blue Jays)'s box score "
     "(URL/api/v1/game/744914/boxscore)",
     "not JSON: "},
    {"JSON of another shape",
     [](ReplayServer& s) {
       s.answer(kBoxScore, {Reply{200, oneGameSchedule()}});
     },
     "game 744914 (Houston Astros at Toronto Blue Jays)'s box score "
     "(URL/api/v1/game/744914/boxscore)",
     "not a box score of the service: no teams.away and teams.home"},
    {"a game whose box score is missing: the whole recorded schedule",
     [](ReplayServer& s) {
       s.answer(kSchedule, {Reply{200, boxScoreData("statsapi/schedule-2024-07-01.json")}});
     },
     "game 744840 (New York Mets at Washington Nationals)'s box score "
     "(URL/api/v1/game/744840/boxscore)",
     "the service answered 404 Not Found"},
};

TEST_F(FetchCommand, EachFaultIsOneLineNamingTheRequestAndARetrySucceeds) {
  for (const Fault& f : kFaults) {
    SCOPED_TRACE(f.name);
    TempDir caseCache;
    ScopedEnvironment noCache("XDG_CACHE_HOME", caseCache.path());
    f.arrange(server);
    const auto before = snapshot(dir);
    const CommandRun r = fetch({"2024-07-01"});
    EXPECT_EQ(r.status, kExitFailure);
    std::string expected = std::string("league: fetch: ") + f.request + ": " + f.why;
    expected.replace(expected.find("URL"), 3, server.url());
    EXPECT_TRUE(r.err.starts_with(expected)) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(snapshot(dir), before);
    // The service mended, the same fetch brings the day in.
    SetUp();
    const CommandRun retry = fetch({"2024-07-01", "--dry-run"});
    EXPECT_EQ(retry.status, kExitSuccess) << retry.err;
  }
}

TEST_F(FetchCommand, AServiceNobodyAnswersAtIsNamed) {
  ScopedEnvironment gone("LEAGUE_STATS_URL", ReplayServer::refusingUrl());
  const auto before = snapshot(dir);
  const CommandRun r = fetch({"2024-07-01"});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_TRUE(r.err.starts_with("league: fetch: the schedule of 2024-07-01 (")) << r.err;
  EXPECT_NE(r.err.find("): could not connect: "), std::string::npos) << r.err;
  EXPECT_TRUE(r.err.ends_with(" (3 tries)\n")) << r.err;
  EXPECT_EQ(snapshot(dir), before);
}

// The address is HTTP or HTTPS: a file: address reads no file, however it is named.
TEST_F(FetchCommand, AnAddressOfAnotherSchemeReadsNothing) {
  TempDir service;
  service.write("api", "");
  ScopedEnvironment file("LEAGUE_STATS_URL", "file://" + service.path());
  const auto before = snapshot(dir);
  const CommandRun r = fetch({"2024-07-01"});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_TRUE(r.err.starts_with("league: fetch: the schedule of 2024-07-01 (file://")) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(snapshot(dir), before);
}

TEST_F(FetchCommand, AnErrorOfTheServiceThatPassesIsTriedAgain) {
  server.answer(kSchedule, {Reply{503, "{}"}, Reply{200, oneGameSchedule()}});
  const CommandRun r = fetch({"2024-07-01", "--dry-run"});
  EXPECT_EQ(r.status, kExitSuccess) << r.err;
  EXPECT_EQ(server.requests(kSchedule), 2);
}

TEST_F(FetchCommand, PostponedGamesAreListedAndLeftOut) {
  // The recorded schedule of 2022-04-07: of its nine games two were postponed (the service
  // calls them "Final" in the abstract and "Postponed" in detail). No box score of the day
  // is recorded, so the schedule is cut down to the two postponed games.
  nlohmann::json s =
      nlohmann::json::parse(boxScoreData("statsapi/schedule-2022-04-07.json").substr(3));
  auto& games = s["dates"][0]["games"];
  nlohmann::json kept = nlohmann::json::array();
  for (const auto& g : games)
    if (g["status"]["detailedState"] == "Postponed") kept.push_back(g);
  games = kept;
  server.answer("/api/v1/schedule?sportId=1&date=2022-04-07", {Reply{200, s.dump()}});
  const CommandRun r = fetch({"2022-04-07"});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_EQ(r.out,
            "left out: game 661333 (Boston Red Sox at New York Yankees): Postponed\n"
            "left out: game 661750 (Seattle Mariners at Minnesota Twins): Postponed\n");
  EXPECT_EQ(r.err, "league: fetch: no regular-season game of 2022-04-07 is final\n");
  EXPECT_EQ(server.requests(), 1);
}

TEST_F(FetchCommand, AGameNotYetFinalAsksForPartial) {
  // The recorded schedule with Houston at Toronto as the service shows a game being played.
  nlohmann::json s = nlohmann::json::parse(boxScoreData("statsapi/schedule-2024-07-01.json"));
  for (auto& g : s["dates"][0]["games"])
    if (g["gamePk"] != 744914)
      g["status"] = {{"abstractGameState", "Live"},
                     {"codedGameState", "I"},
                     {"detailedState", "In Progress"},
                     {"statusCode", "I"}};
  server.answer(kSchedule, {Reply{200, s.dump()}});
  const auto before = snapshot(dir);
  const CommandRun r = fetch({"2024-07-01"});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_EQ(r.err,
            "league: fetch: 2 of the games of 2024-07-01 are not final yet (game 744840 "
            "(New York Mets at Washington Nationals): In Progress, ...): give --partial to "
            "import the day without them\n");
  EXPECT_EQ(snapshot(dir), before);
  const CommandRun partial = fetch({"2024-07-01", "--partial"});
  EXPECT_EQ(partial.status, kExitSuccess) << partial.err;
  EXPECT_NE(partial.out.find("left out, not final: game 746535 (Milwaukee Brewers at Colorado "
                             "Rockies): In Progress\n"),
            std::string::npos)
      << partial.out;
  // A day still being played is not kept: each fetch asks for the schedule again, but the
  // box score of a final game is kept.
  fetch({"2024-07-01", "--partial", "--dry-run"});
  EXPECT_EQ(server.requests(kSchedule), 3);
  EXPECT_EQ(server.requests(kBoxScore), 1);
}

// A finished day fetched again from the cache: the schedule and the box score read from the
// cache folder, the day made, in under 20 ms of CPU (the best of a few runs).
TEST_F(FetchCommand, AFinishedDayFromTheCacheInUnder20MillisecondsOfCpu) {
  if (kSanitized) GTEST_SKIP() << "a sanitized build is slower by design; its time proves nothing";
  ASSERT_EQ(fetch({"2024-07-01", "--dry-run"}).status, kExitSuccess);
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    const double start = cpuMilliseconds();
    const CommandRun r = fetch({"2024-07-01", "--dry-run"});
    best = std::min(best, cpuMilliseconds() - start);
    ASSERT_EQ(r.status, kExitSuccess);
  }
  EXPECT_EQ(server.requests(), 2);
  EXPECT_LT(best, 20.0);
}

TEST(FetchArguments, AreCheckedBeforeAnythingIsTouched) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"2024-07-01"}, ""},
      {{"2024-07-01", "--date", "JULY 1", "--dry-run", "--partial", "--refresh"}, ""},
      {{}, "the date of the games is missing (YYYY-MM-DD)"},
      {{"JULY 1"}, "\"JULY 1\" is not a date of the form YYYY-MM-DD"},
      {{"2024-13-01"}, "\"2024-13-01\" is not a date of the form YYYY-MM-DD"},
      {{"2024-07-01", "2024-07-02"}, "one date at a time: 2024-07-02"},
      {{"2024-07-01", "--date", "\"X\""}, "--date: a date cannot hold a double quote"},
      {{"2024-07-01", "--now"}, "unknown option --now"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    const bool good = checkCommandArguments(kFetchCommand, c.arguments, err);
    EXPECT_EQ(good, *c.message == '\0') << c.message;
    if (!good) {
      EXPECT_EQ(err.str(), std::string("league: fetch: ") + c.message +
                               "\nusage: league [-C DIR] fetch DATE [--date TEXT] [--dry-run] "
                               "[--partial] [--refresh] [--again] [--verbose]\n");
    }
  }
}

}  // namespace
}  // namespace league::testing
