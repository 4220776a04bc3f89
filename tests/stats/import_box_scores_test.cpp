// `league import` of real published box scores: a whole Retrosheet day with its rosters, games
// from both formats at once, and every kind of bad file refused in one line naming it, with
// the folder left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "boxscores/box_lines.h"
#include "league/club_file.h"
#include "league/record_format.h"
#include "menu/master_files.h"
#include "support/box_score_data.h"
#include "support/command_run.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

std::map<std::string, std::string> snapshot(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : dir.listing())
    if (!name.ends_with("-shm")) files[name] = dir.read(name).value_or("");
  return files;
}

class ImportBoxScores : public ::testing::Test {
 protected:
  void SetUp() override {
    OwnerTable o;
    o[1] = OwnerRecord{1, "ABLE", "555-1111", "ACES", 0};
    o[2] = OwnerRecord{2, "BAKER", "555-2222", "BEARS", 0};
    PlayerTable p;
    p[1] = PlayerRecord{1, "P", "PITCHING STAFF", "HOUSTON"};
    p[2] = PlayerRecord{2, "R", "ALEX BREGMAN", "HOUSTON"};  // with Boston in 2025
    p[3] = PlayerRecord{1, "P", "PITCHING STAFF", "TORONTO"};
    p[4] = PlayerRecord{2, "R", "WITT JR.", "KANSAS CITY"};
    p[5] = PlayerRecord{1, "R", "ACUNA", "ATLANTA"};  // Ronald, out on 2025-05-14
    dir.write("OWNERMAS", ownerFileBytes(o, 2));
    dir.write("TMPLAYER", playerFileBytes(p, 5, Split::kEntry));
    dir.write("TMSTATS.TMP", "");
    dir.write("DAILYTOT.TMP", "\"YESTERDAY\"\r\n0,\"\",\"\",0\r\n");
    dir.write("CLUBLIST", clubFileBytes(todaysClubs()));
  }

  std::string data(const std::string& name) { return boxScoreDataPath(name); }

  CommandRun run(std::vector<std::string> arguments) {
    return runCommand(kImportCommand, dir.path(), std::move(arguments));
  }

  TempDir dir;
  TempDir files;
};

TEST_F(ImportBoxScores, AWholeRetrosheetDayWithItsRosters) {
  const CommandRun r = run({data("retrosheet/2025-05-14.EBX"), data("retrosheet/rosters-2025.ROS"),
                            "--date", "MAY 14", "--verbose"});
  ASSERT_EQ(r.status, kExitSuccess) << r.err;
  // Toronto's staff (4 pitchers), Witt's line, and the two staffs' lines; Houston's staff
  // pitched against Kansas City.
  EXPECT_NE(
      r.out.find("  WITT JR. (KANSAS CITY), owner 2: AB 3, R 0, H 1, RBI 0, HR 0; 2 points\n"),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("lines: 509 read, "), std::string::npos) << r.out;
  // Bregman had moved to Boston: his line there is credited and he is listed. So is the only
  // Acuna of the day, Luisangel of the Mets: the list is where the operator sees that the
  // roster's Acuna (Ronald, of Atlanta) did not play, and takes the day back with undo.
  EXPECT_NE(r.out.find("played for another club (update his team):\n"
                       "  ALEX BREGMAN (HOUSTON) played for BOS\n"
                       "  ACUNA (ATLANTA) played for NYN\n"
                       "roster entries with no line: 0\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("saved as commit "), std::string::npos);
  // The same with the rosters given apart.
  const CommandRun dry =
      run({data("retrosheet/2025-05-14.EBX"), "--rosters", data("retrosheet/rosters-2025.ROS"),
           "--date", "MAY 14", "--again", "--dry-run"});
  ASSERT_EQ(dry.status, kExitSuccess) << dry.err;
}

TEST_F(ImportBoxScores, GamesOfBothFormatsMakeOneDay) {
  const CommandRun r =
      run({data("statsapi/boxscore-744914.json"), data("retrosheet/DET202308220.EBX"), "--rosters",
           data("retrosheet/rosters-2023-CHN-DET.ROS"), "--date", "D"});
  ASSERT_EQ(r.status, kExitSuccess) << r.err;
  EXPECT_NE(r.out.find("  " + data("statsapi/boxscore-744914.json") + " (statsapi): 26 read, "),
            std::string::npos)
      << r.out;
  EXPECT_NE(
      r.out.find("  " + data("retrosheet/DET202308220.EBX") + " (retrosheet): 30 read, 0 credited"),
      std::string::npos)
      << r.out;
  // --format says which reader, whatever the content looks like.
  const CommandRun wrong =
      run({data("statsapi/boxscore-744914.json"), "--format", "csv", "--date", "D2"});
  EXPECT_EQ(wrong.status, kExitFailure);
  EXPECT_TRUE(wrong.err.starts_with("league: " + data("statsapi/boxscore-744914.json") + ":1: "))
      << wrong.err;
}

TEST_F(ImportBoxScores, ABadFileIsOneLineNamingItAndNothingChanges) {
  const std::string big = files.file("big.json");
  files.write("big.json", std::string(kMaxBoxScoreBytes + 1, ' '));
  const std::string fifo = files.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string retro = boxScoreData("retrosheet/TOR202407010.EBX");
  files.write("utf8.EBX", retro.substr(0, 1000) + "\xFF" + retro.substr(1000));
  files.write("deep.json", std::string(10000, '{') + std::string(10000, '}'));
  std::string negative = retro;
  negative.replace(negative.find("stat,bline,brega001,0,1,1,4,"), 28,
                   "stat,bline,brega001,0,1,1,-4,");
  files.write("negative.EBX", negative);
  std::string json = boxScoreData("statsapi/boxscore-744914.json");
  const std::string runs = "\"airOuts\":1,\"runs\":1,\"doubles\":1";
  json.replace(json.find(runs), runs.size(), "\"airOuts\":1,\"runs\":1001,\"doubles\":1");
  files.write("range.json", json);
  files.write("latin1.csv",
              "team,player,ab\nAtlanta Braves,Acu\xF1"
              "a,4\n");
  struct Case {
    std::string file;
    std::string message;
  };
  const std::vector<Case> cases = {
      {big, big + ": the file is larger than 16 MB: no box score is that long"},
      {fifo, fifo + ": not a plain file (a device, a FIFO or a socket; give - to read standard input)"},
      {files.path(), files.path() + ": Is a directory"},
      {files.file("utf8.EBX"),
       files.file("utf8.EBX") + ":42: the file is not UTF-8 text (a byte that is not)"},
      {files.file("latin1.csv"),
       files.file("latin1.csv") + ":2: the file is not UTF-8 text (a byte that is not)"},
      {files.file("deep.json"),
       files.file("deep.json") +
           ": the JSON is nested more than 64 deep: not a response of the service"},
      {files.file("negative.EBX"),
       files.file("negative.EBX") + ":52: AB is negative (-4): a count cannot be"},
      {files.file("range.json"),
       files.file("range.json") + ": \"Alex Bregman\" of \"Houston Astros\", column r: \"1001\" is "
                                  "outside -50 to 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto before = snapshot(dir);
    const std::vector<std::string> rosters = {"--rosters",
                                              data("retrosheet/rosters-2024-HOU-TOR.ROS")};
    std::vector<std::string> arguments = {c.file, "--date", "D"};
    arguments.insert(arguments.end(), rosters.begin(), rosters.end());
    const CommandRun r = run(arguments);
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.err, "league: " + c.message + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(snapshot(dir), before);
  }
}

}  // namespace
}  // namespace league::testing
