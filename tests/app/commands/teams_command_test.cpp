// league teams, in-process against string streams on real folders: the list printed, each
// change one commit that renames the roster's clubs, the bad club files refused, and the
// changes taken back by undo and restore.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "league/club_file.h"
#include "league/folder_lock.h"
#include "league/journal/folder_recovery.h"
#include "league/journal/journal.h"
#include "menu/master_files.h"
#include "support/command_run.h"
#include "support/cpu_time.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

const std::string kOwners =
    "1,\"SMITH\",\"555\",\"SLUGGERS\",40\r\n2,\"JONES\",\"556\",\"BOMBERS\",-3\r\n"
    "0,\"\",\"\",\"\",0\r\n";
const std::string kStats = "1,\"R\",\"OLD\",\"OAKLAND A'S\"\r\n0,0,0,0,0,0,9\r\n";
const std::string kDaily = "\"JUNE 5\"\r\n1,\"SMITH\",\"SLUGGERS\",9\r\n0,\"\",\"\",0\r\n";

PlayerRecord entry(float owner, const std::string& name, const std::string& team, float points) {
  PlayerRecord p;
  p.ownerNumber = owner;
  p.positionCode = name == "PITCHING STAFF" ? "P" : "R";
  p.playerName = name;
  p.mlbTeam = team;
  p.runs = 3;
  p.hits = 4;
  p.atBatsOrStrikeouts = 10;
  p.totalPoints = points;
  return p;
}

std::string rosterBytes(const std::vector<PlayerRecord>& players, Split split) {
  PlayerTable t;
  for (std::size_t i = 0; i < players.size(); ++i) t[static_cast<int>(i) + 1] = players[i];
  return playerFileBytes(t, static_cast<int>(players.size()), split);
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class TeamsCommand : public ::testing::Test {
 protected:
  void writeLeague(const std::vector<PlayerRecord>& players) {
    dir.write("OWNERMAS", kOwners);
    // As player update leaves it, so that a rewrite by player entry's layout shows.
    dir.write("TMPLAYER", rosterBytes(players, Split::kUpdate));
    dir.write("TMSTATS.TMP", kStats);
    dir.write("DAILYTOT.TMP", kDaily);
  }
  CommandRun teams(std::vector<std::string> args) {
    return runCommand(kTeamsCommand, dir.path(), std::move(args));
  }
  // Every file of the folder but SQLite's shared-memory index, which every reader touches.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : dir.listing())
      if (!name.ends_with("-shm")) files[name] = dir.read(name).value_or("");
    return files;
  }
  std::string listFile(const std::string& bytes) {
    outside.write("clubs.txt", bytes);
    return outside.file("clubs.txt");
  }

  TempDir dir;
  TempDir outside;
};

TEST_F(TeamsCommand, PrintsTheListNumberedAsTheScreensAndSaysWhichItIs) {
  CommandRun r = teams({});
  ASSERT_EQ(r.status, kExitSuccess) << r.err;
  std::vector<std::string> out = lines(r.out);
  ASSERT_EQ(out.size(), 27u);
  EXPECT_EQ(out[0], "the built-in list of 1990, 26 clubs:");
  EXPECT_EQ(out[1], "   1  ATLANTA BRAVES");
  EXPECT_EQ(out[21], "  21  ST.LOUIS CARDS");
  // Printing changes nothing: no journal, no file.
  EXPECT_TRUE(dir.listing().empty());

  dir.write("CLUBLIST", clubFileBytes(todaysClubs()));
  r = teams({});
  out = lines(r.out);
  ASSERT_EQ(out.size(), 31u);
  EXPECT_EQ(out[0], "today's list, 30 clubs:");
  EXPECT_EQ(out[30], "  30  WASH. NATIONALS");

  dir.write("CLUBLIST", clubFileBytes(std::vector<std::string>{"NORTH", "SOUTH"}));
  EXPECT_EQ(teams({}).out, "the league's own list, 2 clubs:\n   1  NORTH\n   2  SOUTH\n");
}

// A league holding every 1990 club: each of the five clubs today's list writes otherwise is
// renamed, the roster sorted and written as player entry writes it, and nothing else changes.
TEST_F(TeamsCommand, TodayRenamesEveryOneOf1990sClubsAndSortsTheRoster) {
  std::vector<PlayerRecord> players;
  int n = 0;
  for (const Club& club : builtIn1990Clubs()) {
    ++n;
    players.push_back(entry(static_cast<float>(1 + n % 2), "PLAYER " + club.text, club.text,
                            static_cast<float>(n)));
  }
  players.push_back(entry(2, "PITCHING STAFF", "SPRINGFIELD ISOTOPES", 7));
  writeLeague(players);
  const auto before = snapshot();

  CommandRun r = teams({"--today"});
  ASSERT_EQ(r.status, kExitSuccess) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::pair<std::string, std::string>> renames = {
      {"CALIFORNIA ANGELS", "L.A. ANGELS"},
      {"CLEVELAND INDIANS", "CLEVE. GUARDIANS"},
      {"MONTREAL EXPOS", "WASH. NATIONALS"},
      {"OAKLAND A'S", "ATHLETICS"},
      {"PITTSBURG PIRATES", "PITTSBURGH PIRATES"}};
  std::vector<PlayerRecord> expected = players;
  for (PlayerRecord& p : expected)
    for (const auto& [from, to] : renames)
      if (p.mlbTeam == from) p.mlbTeam = to;
  for (const auto& [from, to] : renames)
    EXPECT_NE(r.out.find("\"" + from + "\" to \"" + to + "\"\n"), std::string::npos) << from;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5 + 1 + 2) << r.out;
  EXPECT_NE(r.out.find("left as it is, no club of the list: PITCHING STAFF (owner 2): "
                       "\"SPRINGFIELD ISOTOPES\"\n"),
            std::string::npos)
      << r.out;

  // Sorted by team as the player entry's sort leaves it, in player entry's layout.
  PlayerTable sorted;
  for (std::size_t i = 0; i < expected.size(); ++i) sorted[static_cast<int>(i) + 1] = expected[i];
  std::stable_sort(
      &sorted[1], &sorted[1] + expected.size(),
      [](const PlayerRecord& a, const PlayerRecord& b) { return a.mlbTeam < b.mlbTeam; });
  // The team texts are all different, so any sort by team gives this order.
  EXPECT_EQ(dir.read("TMPLAYER"),
            playerFileBytes(sorted, static_cast<int>(expected.size()), Split::kEntry));
  EXPECT_EQ(dir.read("CLUBLIST"), clubFileBytes(todaysClubs()));
  for (const char* name : {"OWNERMAS", "TMSTATS.TMP", "DAILYTOT.TMP"})
    EXPECT_EQ(dir.read(name), before.at(name)) << name;

  // One commit holds the list and the roster.
  std::unique_ptr<Journal> j = Journal::openForReading(dir.path());
  ASSERT_TRUE(j);
  const std::vector<CommitInfo> h = j->history();
  ASSERT_EQ(h.size(), 2u);  // the league as found, then the change
  EXPECT_EQ(h.back().what, "teams today");
  EXPECT_EQ(h.back().files, (std::vector<std::string>{"CLUBLIST", "TMPLAYER"}));

  // Given again, it changes nothing.
  r = teams({"--today"});
  EXPECT_EQ(r.status, kExitSuccess);
  EXPECT_NE(r.out.find("nothing to change: the league already has today's list"), std::string::npos)
      << r.out;
  EXPECT_EQ(Journal::openForReading(dir.path())->history().size(), 2u);
}

TEST_F(TeamsCommand, BackTo1990RemovesTheFileAndGivesTheOldTextsBack) {
  writeLeague({entry(1, "A", "OAKLAND A'S", 1), entry(2, "B", "ATLANTA BRAVES", 2)});
  const std::string original = *dir.read("TMPLAYER");
  ASSERT_EQ(teams({"--today"}).status, kExitSuccess);
  ASSERT_NE(dir.read("TMPLAYER"), original);
  CommandRun r = teams({"--1990"});
  ASSERT_EQ(r.status, kExitSuccess) << r.err;
  EXPECT_NE(r.out.find("\"ATHLETICS\" to \"OAKLAND A'S\""), std::string::npos) << r.out;
  EXPECT_FALSE(dir.read("CLUBLIST"));
  EXPECT_EQ(dir.read("TMPLAYER"),
            rosterBytes({entry(2, "B", "ATLANTA BRAVES", 2), entry(1, "A", "OAKLAND A'S", 1)},
                        Split::kEntry));
}

// undo and restore take a change of list back byte for byte, the roster's renames with it.
TEST_F(TeamsCommand, UndoAndRestoreAcrossAChangeOfList) {
  writeLeague({entry(1, "A", "CLEVELAND INDIANS", 1), entry(2, "B", "BOSTON RED SOX", 2)});
  const auto before = snapshot();
  ASSERT_EQ(teams({"--today"}).status, kExitSuccess);
  const std::string todaysRoster = *dir.read("TMPLAYER");
  EXPECT_NE(todaysRoster.find("CLEVE. GUARDIANS"), std::string::npos);

  CommandRun u = runCommand(kUndoCommand, dir.path(), {});
  ASSERT_EQ(u.status, kExitSuccess) << u.err;
  EXPECT_NE(u.out.find("undo 2  CLUBLIST TMPLAYER"), std::string::npos) << u.out;
  EXPECT_FALSE(dir.read("CLUBLIST"));
  for (const char* name : {"OWNERMAS", "TMPLAYER", "TMSTATS.TMP", "DAILYTOT.TMP"})
    EXPECT_EQ(dir.read(name), before.at(name)) << name;
  EXPECT_EQ(teams({}).out.substr(0, 25), "the built-in list of 1990");

  CommandRun r = runCommand(kRestoreCommand, dir.path(), {"2"});
  ASSERT_EQ(r.status, kExitSuccess) << r.err;
  EXPECT_EQ(dir.read("CLUBLIST"), clubFileBytes(todaysClubs()));
  EXPECT_EQ(dir.read("TMPLAYER"), todaysRoster);
  EXPECT_EQ(teams({}).out.substr(0, 12), "today's list");
}

// A CLUBLIST written by hand is kept by the journal before anything replaces it, and an undo
// of the change that replaced it gives it back.
TEST_F(TeamsCommand, AClubListWrittenByHandIsRecordedAsChangedOutsideTheProgram) {
  writeLeague({entry(1, "A", "NORTH", 1)});
  ASSERT_EQ(teams({"--1990"}).status, kExitSuccess);
  const std::string byHand = "\"NORTH\"\r\n\"SOUTH\"\r\n\"\"\r\n";
  dir.write("CLUBLIST", byHand);
  EXPECT_EQ(teams({}).out.substr(0, 21), "the league's own list");
  ASSERT_EQ(teams({"--today"}).status, kExitSuccess);
  const std::vector<CommitInfo> h = Journal::openForReading(dir.path())->history();
  ASSERT_GE(h.size(), 2u);
  EXPECT_EQ(h[h.size() - 2].what, "changed outside the program");
  EXPECT_EQ(h[h.size() - 2].files, std::vector<std::string>{"CLUBLIST"});
  EXPECT_EQ(h.back().what, "teams today");
  ASSERT_EQ(runCommand(kUndoCommand, dir.path(), {}).status, kExitSuccess);
  EXPECT_EQ(dir.read("CLUBLIST"), byHand);
}

TEST_F(TeamsCommand, AListOfTheOperatorsOwnRenamesTheClubsItNames) {
  writeLeague({entry(1, "A", "MONTREAL EXPOS", 1), entry(2, "B", "N.Y. METS", 2)});
  CommandRun r = teams({"--file", listFile("EXPOS\r\nMETS\r\nISOTOPES\r\n")});
  ASSERT_EQ(r.status, kExitSuccess) << r.err;
  EXPECT_EQ(dir.read("CLUBLIST"), "\"EXPOS\"\r\n\"METS\"\r\n\"ISOTOPES\"\r\n\"\"\r\n");
  EXPECT_EQ(dir.read("TMPLAYER"),
            rosterBytes({entry(1, "A", "EXPOS", 1), entry(2, "B", "METS", 2)}, Split::kEntry));
  EXPECT_NE(teams({}).out.find("the league's own list, 3 clubs:"), std::string::npos);
}

// A file that is no list of clubs is refused with its line and the reason, status 1, and the
// folder is left exactly as it was, journal included.
TEST_F(TeamsCommand, AClubFileThatIsNotOneIsRefusedAndNothingChanges) {
  writeLeague({entry(1, "A", "BOSTON RED SOX", 1)});
  ASSERT_EQ(teams({"--today"}).status, kExitSuccess);
  std::string forty;
  for (int i = 1; i <= 40; ++i) forty += "CLUB " + std::to_string(i) + "\n";
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;  // what err says after "league: <file>"
  };
  const std::vector<Case> cases = {
      {"empty", "", ": the list holds no club"},
      {"40 clubs", forty, ":40: a list holds at most 39 clubs"},
      {"a duplicate", "METS\nBRAVES\nbraves \n", ":3: \"braves \" is a club of the list already"},
      {"a duplicate without blanks", "RED SOX\nREDSOX\n", ":2: \"REDSOX\" is a club of the list"},
      {"a quote", "METS\nTHE \"BEST\"\n", ":2: a club's text cannot hold a double quote"},
      {"too long a text", "ARIZONA DIAMONDBACKS\n", ":1: a club's text is at most 18 characters"},
      {"an empty line", "METS\n\nBRAVES\n", ":2: a club's text is empty"},
      {"binary", std::string("METS\nBR\0VES\n", 12), ":2: a club's text holds printable"},
      {"only blanks", "METS\n   \n", ":2: a club's text is only blanks"},
      {"too long a file", std::string(5000, 'A'), ": the file is longer than 4096 bytes"},
  };
  const auto before = snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = listFile(c.bytes);
    CommandRun r = teams({"--file", file});
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("league: " + file + c.message, 0), 0u) << r.err;
    EXPECT_EQ(snapshot(), before);
  }
  // A folder and a file that is not there.
  for (const std::string& path : {outside.path(), outside.file("none.txt")}) {
    CommandRun r = teams({"--file", path});
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.err.rfind("league: " + path + ": ", 0), 0u) << r.err;
    EXPECT_EQ(snapshot(), before);
  }
  // Usage errors touch nothing at all.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--file"}, {"--today", "x"}, {"--later"}}) {
    EXPECT_EQ(teams(args).status, kExitUsage);
    EXPECT_EQ(snapshot(), before);
  }
}

// A damaged CLUBLIST in the league is one line and status 1 for every command that reads it.
TEST_F(TeamsCommand, ADamagedClubFileInTheLeagueIsOneLineAndStatus1) {
  writeLeague({entry(1, "A", "BOSTON RED SOX", 1)});
  for (const std::string& bytes : {std::string("\"METS\"\r\n"), std::string("METS\r\n\"\"\r\n"),
                                   std::string("\"A\"\r\n\"a\"\r\n\"\"\r\n")}) {
    dir.write("CLUBLIST", bytes);
    CommandRun r = teams({});
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.err.rfind("league: the league's club list cannot be read: CLUBLIST:", 0), 0u)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    r = teams({"--today"});
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.err.rfind("league: the club list was not changed: CLUBLIST:", 0), 0u) << r.err;
    EXPECT_EQ(dir.read("CLUBLIST"), bytes);
    // The export reads the list too, from the journal.
    r = runCommand(kExportCommand, dir.path(), {outside.file("site")});
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.err, "league: the league's files cannot be read (error 141); nothing exported\n");
  }
  // Something other than a plain file in its place.
  std::filesystem::remove(dir.file("CLUBLIST"));
  std::filesystem::create_directory(dir.file("CLUBLIST"));
  CommandRun r = teams({});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(teams({"--1990"}).status, kExitFailure);
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("CLUBLIST")));
}

TEST_F(TeamsCommand, AChangeIsRefusedWhileAnotherProgramHoldsTheFolder) {
  writeLeague({entry(1, "A", "OAKLAND A'S", 1)});
  const auto before = snapshot();
  std::optional<FolderLock> held = FolderLock::acquire(dir.path());
  ASSERT_TRUE(held);
  CommandRun r = teams({"--today"});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_EQ(r.err, "league: another league program is already running in this folder\n");
  EXPECT_EQ(snapshot(), before);
  // Printing the list runs beside it.
  EXPECT_EQ(teams({}).status, kExitSuccess);
}

// A full roster of 200 moved to today's list, every entry of a renamed club: the whole
// command, journal commit included, under 20 ms of CPU (the best of five).
TEST_F(TeamsCommand, TodayOnTwoHundredEntriesTakesUnder20MillisecondsOfCpu) {
  if (kSanitized) GTEST_SKIP() << "a sanitized build is slower by design; its time proves nothing";
  std::vector<PlayerRecord> players;
  const std::vector<std::string> renamed = {"CALIFORNIA ANGELS", "CLEVELAND INDIANS",
                                            "MONTREAL EXPOS", "OAKLAND A'S", "PITTSBURG PIRATES"};
  for (int i = 0; i < kMaxPlayers; ++i)
    players.push_back(entry(1 + i % 2, "PLAYER " + std::to_string(i),
                            renamed[static_cast<std::size_t>(i) % renamed.size()],
                            static_cast<float>(i)));
  writeLeague(players);
  // The folder's first commit, the league as found, is made before the clock starts.
  ASSERT_EQ(teams({"--1990"}).status, kExitSuccess);
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    const bool today = run % 2 == 0;
    const double start = cpuMilliseconds();
    CommandRun r = teams({today ? "--today" : "--1990"});
    best = std::min(best, cpuMilliseconds() - start);
    ASSERT_EQ(r.status, kExitSuccess) << r.err;
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 200 + 2);
  }
  EXPECT_LT(best, 20.0);
}

}  // namespace
}  // namespace league::testing
