// `league import FILE --date TEXT [--again] [--dry-run]` as a user runs it: the day's files
// written, the summary on stdout, and every bad file or argument refused in one line with
// the folder left byte for byte as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "app/commands/command.h"
#include "app/commands/command_line.h"
#include "app/commands/exit_status.h"
#include "league/folder_lock.h"
#include "league/record_format.h"
#include "menu/master_files.h"
#include "support/command_run.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

// The last number is the owner's points so far, which an import raises: 100 becomes 128 after a
// day of 28.
const OwnerRecord kAble{1, "ABLE", "555-1111", "ACES", 100};
const OwnerRecord kBaker{2, "BAKER", "555-2222", "BEARS", 10};
// The seven numbers follow the order of TMSTATS.TMP: runs, hits, runs batted in, home runs, walks,
// then strikeouts for a staff but at bats for a batter, and points last. The 30 here is therefore
// strikeouts, while the 20 of JONES is at bats.
const PlayerRecord kStaff{1, "P", "PITCHING STAFF", "ATLANTA BRAVES", 10, 20, 0, 0, 5, 30, 40};
const PlayerRecord kJones{2, "R", "JONES", "BOSTON RED SOX", 3, 5, 7, 1, 0, 20, 50};
// Position "I" is the case of a player whose own record grows while his owner gets nothing for
// him, which the summary marks "no owner credit".
const PlayerRecord kWhite{1, "I", "WHITE", "CHICAGO CUBS", 0, 0, 0, 0, 0, 0, 0};

// A day with a date and no owner lines before its terminator. No test imports a day of this date,
// so the refusal of a repeated day cannot be set off by the starting files.
const std::string kYesterday = "\"YESTERDAY\"\r\n0,\"\",\"\",0\r\n";

// The example shipped with the program, beside the tests in the source tree.
std::string exampleFile() {
  // The source path is cut at its last "/tests/", so "/src/tests/stats/x.cpp" leads to
  // "/src/examples/day.csv". The build has to pass the compiler a path that contains "/tests/"
  // with both slashes.
  std::string here = __FILE__;
  return here.substr(0, here.rfind("/tests/")) + "/examples/day.csv";
}

// Every file of the folder, the journal's included, but for LEAGUE.DB-shm: SQLite's index of
// the write-ahead log, which every reader of the journal touches and which holds no data.
std::map<std::string, std::string> snapshot(const TempDir& dir) {
  std::map<std::string, std::string> files;
  // Files are keyed by name, so one that an import adds or removes makes two snapshots differ just
  // as changed bytes do. One that cannot be read counts as empty.
  for (const std::string& name : dir.listing())
    if (!name.ends_with("-shm")) files[name] = dir.read(name).value_or("");
  return files;
}

// Each test starts from a fresh league of two owners and three players in dir. The input file
// lives in a second folder, day, so that writing it never shows up in a snapshot of the league.
class ImportCommand : public ::testing::Test {
 protected:
  void SetUp() override { writeLeague({kAble, kBaker}, {kStaff, kJones, kWhite}); }

  // Rewrites the four data files but leaves a journal already in the folder alone. The order of
  // the players matters to the tests: it gives the roster places named in messages and the order
  // of the lines in TMSTATS.TMP.
  void writeLeague(const std::vector<OwnerRecord>& owners,
                   const std::vector<PlayerRecord>& players) {
    OwnerTable o;
    // The tables count from 1, so the first record goes to place 1; the counts passed below are
    // then also the last places used.
    for (std::size_t i = 0; i < owners.size(); ++i) o[static_cast<int>(i) + 1] = owners[i];
    PlayerTable p;
    for (std::size_t i = 0; i < players.size(); ++i) p[static_cast<int>(i) + 1] = players[i];
    dir.write("OWNERMAS", ownerFileBytes(o, static_cast<int>(owners.size())));
    dir.write("TMPLAYER", playerFileBytes(p, static_cast<int>(players.size()), Split::kEntry));
    // An older day's entry, for a player not on the roster. A successful import has to replace the
    // file whole, since the expected bytes in the tests hold no trace of "OLD".
    dir.write("TMSTATS.TMP", "2,\"R\",\"OLD\",\"X\"\r\n0,0,0,0,0,0,9\r\n");
    dir.write("DAILYTOT.TMP", kYesterday);
  }

  // The day's file, kept outside the league's folder.
  std::string csvFile(const std::string& bytes) {
    // The name is the same at each call, so a second file in one test overwrites the first and has
    // the same path.
    day.write("day.csv", bytes);
    return day.file("day.csv");
  }

  // The command as the frame runs it once its arguments are good.
  int run(std::vector<std::string> arguments) {
    const CommandRun r = runCommand(kImportCommand, dir.path(), std::move(arguments));
    // The text is replaced, not appended, so the checks after a run see that run's output alone.
    out.str(r.out);
    err.str(r.err);
    return r.status;
  }

  TempDir dir;
  TempDir day;
  std::ostringstream out;
  std::ostringstream err;
};

// Shared by the real import and the dry run, which differ just in the line before or after it. Two
// pitchers' rows fold into one staff entry, so five rows credit three entries. WHITE's 25 points
// are listed but left out of ABLE's 28.
const char kExampleSummary[] =
    "day \"JUNE 5\": 3 roster entries credited from 5 of 6 rows\n"
    "owners' points for the day:\n"
    "  1 ABLE (ACES): 28\n"
    "  2 BAKER (BEARS): 33\n"
    "roster entries credited:\n"
    "  PITCHING STAFF (ATLANTA BRAVES), owner 1: 2 pitchers, H 7, R 4, BB 3, SO 7; 28 points\n"
    "  JONES (BOSTON RED SOX), owner 2: AB 7, R 1, H 3, RBI 3, HR 1; 33 points\n"
    "  WHITE (CHICAGO CUBS), owner 1, no owner credit: AB 5, R 2, H 3, RBI 1, HR 0; 25 points\n"
    "rows skipped as not rostered: 1\n";

TEST_F(ImportCommand, TheShippedExampleImportsIntoASmallLeague) {
  ASSERT_EQ(run({exampleFile(), "--date", "JUNE 5"}), kExitSuccess) << err.str();
  EXPECT_EQ(err.str(), "");
  // The folder had no journal yet: commit 1 holds the league as it was.
  EXPECT_EQ(out.str(), std::string(kExampleSummary) + "saved as commit 2 (stats JUNE 5)\n");
  EXPECT_EQ(dir.read("TMSTATS.TMP"),
            "1,\"P\",\"PITCHING STAFF\",\"ATLANTA BRAVES\"\r\n4,7,0,0,3,7,28\r\n"
            "2,\"R\",\"JONES\",\"BOSTON RED SOX\"\r\n1,3,3,1,0,7,33\r\n"
            "1,\"I\",\"WHITE\",\"CHICAGO CUBS\"\r\n2,3,1,0,0,5,25\r\n");
  // ABLE's line holds the staff's 28 points alone; with WHITE's 25 it would be 53.
  EXPECT_EQ(
      dir.read("DAILYTOT.TMP"),
      "\"JUNE 5\"\r\n1,\"ABLE\",\"ACES\",28\r\n2,\"BAKER\",\"BEARS\",33\r\n0,\"\",\"\",0\r\n");
  // Season points grow by the day's: 100 + 28 = 128 and 10 + 33 = 43.
  EXPECT_EQ(dir.read("OWNERMAS"),
            "1,\"ABLE\",\"555-1111\",\"ACES\",128\r\n2,\"BAKER\",\"555-2222\",\"BEARS\",43\r\n"
            "0,\"\",\"\",\"\",0\r\n");
  // Each number is the old one plus the day's. For the staff, runs are 10 + 4 = 14, hits 20 + 7 =
  // 27, walks 5 + 3 = 8, strikeouts 30 + 7 = 37 and points 40 + 28 = 68. WHITE started at zero, so
  // his line is the day itself.
  EXPECT_EQ(dir.read("TMPLAYER"),
            "1,\"P\",\"PITCHING STAFF\",\"ATLANTA BRAVES\"\r\n14,27,0,0\r\n8,37,68\r\n"
            "2,\"R\",\"JONES\",\"BOSTON RED SOX\"\r\n4,8,10,2\r\n0,27,83\r\n"
            "1,\"I\",\"WHITE\",\"CHICAGO CUBS\"\r\n2,3,1,0\r\n0,5,25\r\n"
            "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n");
}

TEST_F(ImportCommand, ADryRunPrintsTheSameSummaryAndWritesNothing) {
  // No journal exists at this point, so a dry run that merely created one would fail the
  // comparison below.
  const auto before = snapshot(dir);
  // Also covers an option ahead of the file and the date joined to its option by "=".
  ASSERT_EQ(run({"--dry-run", exampleFile(), "--date=JUNE 5"}), kExitSuccess) << err.str();
  EXPECT_EQ(out.str(), std::string("dry run: nothing written\n") + kExampleSummary);
  EXPECT_EQ(snapshot(dir), before);
}

struct BadDay {
  const char* name;
  // A std::string rather than a plain pointer, because one case holds zero bytes and needs its
  // length given.
  std::string csv;
  // The message after "league: " and the file's name.
  const char* message;
};

const BadDay kBadDays[] = {
    {"a number that is not one", "team,player,h\nBOSTON RED SOX,JONES,2\nCHICAGO CUBS,WHITE,abc\n",
     ":3: column h: \"abc\" is not a number"},
    {"a number as a spreadsheet's formula", "team,player,h\nBOSTON RED SOX,JONES,=1+1\n",
     ":2: column h: \"=1+1\" is not a number"},
    {"an exponent is not a plain decimal", "team,player,ab\nBOSTON RED SOX,JONES,1e2\n",
     ":2: column ab: \"1e2\" is not a number"},
    {"a number above the range", "team,player,ab\nBOSTON RED SOX,JONES,1001\n",
     ":2: column ab: \"1001\" is outside -50 to 1000"},
    {"a number below the range", "team,player,pos,so\nATLANTA BRAVES,A,P,-50.5\n",
     ":2: column so: \"-50.5\" is outside -50 to 1000"},
    {"a number far out of range",
     "team,player,r\nBOSTON RED SOX,JONES,123456789012345678901234567890\n",
     ":2: column r: \"123456789012345678901234567890\" is outside -50 to 1000"},
    {"a number no one types", "team,player,r\nBOSTON RED SOX,JONES,0.0000000000000000000000001\n",
     ":2: column r: \"0.0000000000000000000000001\" has more than 24 decimal places"},
    {"a batter's rows that add up past the range",
     "team,player,ab\nBOSTON RED SOX,JONES,600\nBOSTON RED SOX,JONES,401\n",
     ":3: column ab: the 2 rows of \"JONES\" of \"BOSTON RED SOX\" add up to 1001, outside -50 "
     "to 1000"},
    {"a missing column", "team,name,h\nBOSTON RED SOX,JONES,1\n",
     ":1: the header row has no column player (the columns needed are team and player)"},
    {"a column named twice", "team,player,H,h\nBOSTON RED SOX,JONES,1,2\n",
     ":1: the header row names column h twice"},
    {"a file that is not CSV", std::string("PK\x03\x04\0\0", 6),
     ":1: not a CSV file: it holds the control character 0x03"},
    {"a row of another length", "team,player,h\nBOSTON RED SOX,JONES\n",
     ":2: 2 fields where the header row has 3"},
    {"an empty file", "", ": the file is empty: a header row naming the columns is needed"},
    {"no rostered player", "team,player\nN.Y. METS,NOBODY\nBOSTON RED SOX,SMITH\n",
     ": none of its 2 rows matches a rostered player"},
    {"no rows at all", "team,player,h\n", ": the file has no rows below its header"},
};

TEST_F(ImportCommand, ABadFileIsRefusedInOneLineAndChangesNothing) {
  for (const BadDay& c : kBadDays) {
    SCOPED_TRACE(c.name);
    const std::string file = csvFile(c.csv);
    const auto before = snapshot(dir);
    EXPECT_EQ(run({file, "--date", "JUNE 6"}), kExitFailure);
    // Comparing the whole text, with its one line end, also proves that nothing else was printed
    // to stderr.
    EXPECT_EQ(err.str(), "league: " + file + c.message + "\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(snapshot(dir), before);
  }
}

// A row is never given to the first of several matches, since that could credit the wrong owner.
TEST_F(ImportCommand, ARowMatchingTwoRosterEntriesIsRefused) {
  PlayerRecord otherStaff = kStaff;
  otherStaff.ownerNumber = 2;
  PlayerRecord otherJones = kJones;
  // Differs from "JONES" in case and blanks alone, so it counts as the same player; roster places
  // 2 and 5 then both match.
  otherJones.playerName = "  jones ";
  writeLeague({kAble, kBaker}, {kStaff, kJones, otherStaff, kWhite, otherJones});
  const auto before = snapshot(dir);
  const std::string batter = csvFile("team,player\nBOSTON RED SOX,JONES\n");
  EXPECT_EQ(run({batter, "--date", "D"}), kExitFailure);
  EXPECT_EQ(err.str(), "league: " + batter +
                           ":2: player \"JONES\" of team \"BOSTON RED SOX\" matches 2 roster "
                           "entries, in roster places 2 and 5\n");
  const std::string pitcher = csvFile("team,player,pos\nCHICAGO CUBS,WHITE,\natlanta braves,X,P\n");
  EXPECT_EQ(run({pitcher, "--date", "D"}), kExitFailure);
  EXPECT_EQ(err.str(), "league: " + pitcher +
                           ":3: the pitcher of team \"atlanta braves\" matches 2 roster entries, "
                           "in roster places 1 and 3\n");
  EXPECT_EQ(snapshot(dir), before);
}

TEST_F(ImportCommand, NamesMatchWhateverTheirCaseAndBlanks) {
  PlayerRecord oneil = kJones;
  oneil.playerName = "O'NEIL";  // typed as O"NEIL, stored with an apostrophe
  writeLeague({kAble, kBaker}, {kStaff, kJones, kWhite, oneil});
  // The columns are found by header name in any case and order. The third row has JONES as a
  // pitcher, so it looks for a Boston staff, finds none and is skipped instead of adding 7 hits to
  // the batter.
  const std::string file = csvFile(
      "Player,TEAM,Pos,H,SO\n"
      "\"  jOnEs \",\" Boston   red  SOX\",dh,2,\n"
      "anyone,\tATLANTA BRAVES ,\" p\",1,3\n"
      "JONES,BOSTON RED  SOX,p,7,7\n"
      "\"o\"\"neil\",BOSTON RED SOX,,1,\n");
  ASSERT_EQ(run({file, "--date", "D"}), kExitSuccess) << err.str();
  // The lines follow the roster, not the file: the staff comes first although the row of JONES
  // does in the input. WHITE had no row and gets no line.
  EXPECT_EQ(dir.read("TMSTATS.TMP"),
            "1,\"P\",\"PITCHING STAFF\",\"ATLANTA BRAVES\"\r\n0,1,0,0,0,3,17\r\n"
            "2,\"R\",\"JONES\",\"BOSTON RED SOX\"\r\n0,2,0,0,0,0,10\r\n"
            "2,\"R\",\"O'NEIL\",\"BOSTON RED SOX\"\r\n0,1,0,0,0,0,5\r\n");
  EXPECT_NE(out.str().find("rows skipped as not rostered: 1\n"), std::string::npos)
      << "a pitcher's row of a team without a staff matches no one";
}

TEST_F(ImportCommand, TheLatestStatsDayIsNotImportedTwiceUnlessAsked) {
  const std::string file = csvFile("team,player,h\nBOSTON RED SOX,JONES,2\n");
  ASSERT_EQ(run({file, "--date", "JUNE 5"}), kExitSuccess) << err.str();
  // Taken after the first import, so it holds that day's commit, and a refused repeat may not add
  // another.
  const auto once = snapshot(dir);
  EXPECT_EQ(run({file, "--date", "JUNE 5"}), kExitFailure);
  EXPECT_EQ(err.str(),
            "league: the latest stats day is already \"JUNE 5\": importing it again would count "
            "it twice (give --again if that is meant)\n");
  EXPECT_EQ(snapshot(dir), once);
  EXPECT_EQ(run({file, "--date", "JUNE 5", "--dry-run"}), kExitFailure) << "a dry run too";

  ASSERT_EQ(run({file, "--date", "JUNE 5", "--again"}), kExitSuccess) << err.str();
  // JONES's 2 hits are worth 10 points, counted twice here: 10 + 10 + 10 = 30 for BAKER. ABLE has
  // no player in the file and stays at 100.
  EXPECT_EQ(dir.read("OWNERMAS"),
            "1,\"ABLE\",\"555-1111\",\"ACES\",100\r\n2,\"BAKER\",\"555-2222\",\"BEARS\",30\r\n"
            "0,\"\",\"\",\"\",0\r\n");
  // Another day's date is no second import.
  ASSERT_EQ(run({file, "--date", "JUNE 5 "}), kExitSuccess) << err.str();
}

TEST_F(ImportCommand, TheLeaguesOwnFilesMustHoldADayToCredit) {
  struct Case {
    const char* name;
    const char* file;
    // No value means the file is removed; otherwise these bytes replace it.
    std::optional<std::string> bytes;
    const char* message;
  };
  const Case cases[] = {
      {"no league", "OWNERMAS", std::nullopt,
       "league: OWNERMAS is missing: this folder holds no league (a season starts with NEW "
       "YEAR)\n"},
      {"no roster file", "TMPLAYER", std::nullopt,
       "league: TMPLAYER is missing: this folder holds no league (a season starts with NEW "
       "YEAR)\n"},
      {"no owners", "OWNERMAS", std::string(kOwnerTerminatorLine),
       "league: OWNERMAS holds no owners\n"},
      {"no players", "TMPLAYER", std::string(kPlayerTerminatorLine),
       "league: TMPLAYER holds no players\n"},
      {"a damaged roster", "TMPLAYER", "1,\"R\",\"JONES\",\"BOSTON RED SOX\"\r\n1,2\r\n",
       "league: TMPLAYER ends before its last record: the file is damaged\n"},
  };
  const std::string file = csvFile("team,player,h\nBOSTON RED SOX,JONES,2\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts back the files that the case before removed or damaged, so each case has one fault
    // alone.
    SetUp();
    if (c.bytes) {
      dir.write(c.file, *c.bytes);
    } else {
      ::unlink(dir.file(c.file).c_str());
    }
    // Taken after the damage, because the import must leave even a damaged file as it found it.
    const auto before = snapshot(dir);
    EXPECT_EQ(run({file, "--date", "D"}), kExitFailure);
    EXPECT_EQ(err.str(), c.message);
    EXPECT_EQ(snapshot(dir), before);
  }
}

TEST_F(ImportCommand, AFileThatCannotBeReadIsNamed) {
  const auto before = snapshot(dir);
  EXPECT_EQ(run({day.file("missing.csv"), "--date", "D"}), kExitFailure);
  // The words after the path are the system's own text for the error.
  EXPECT_EQ(err.str(), "league: " + day.file("missing.csv") + ": No such file or directory\n");
  EXPECT_EQ(run({day.path(), "--date", "D"}), kExitFailure) << "a folder";
  EXPECT_EQ(err.str(), "league: " + day.path() + ": Is a directory\n");
  EXPECT_EQ(snapshot(dir), before);
}

TEST(ImportArguments, AreCheckedBeforeAnythingIsTouched) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;  // "" for good arguments
  };
  // The word after --date is its value even when it looks like an option, so "--again" is a date
  // in the fourth case, and after "--" the word "--dry-run" is the file. An empty date is allowed.
  // The limit depends on the content: 255 characters in general, but 253 for a date made of
  // commas.
  const Case cases[] = {
      {{"day.csv", "--date", "JUNE 5"}, ""},
      {{"--date=JUNE 5", "--again", "--dry-run", "day.csv"}, ""},
      {{"--date", "", "day.csv"}, ""},
      {{"--date", "--again", "--", "--dry-run"}, ""},
      {{"--date", "\"JUNE 5\"", "day.csv"}, "--date: a date cannot hold a double quote"},
      {{"--date", "JUNE\t5", "day.csv"}, "--date: a date holds printable characters only"},
      {{"--date", std::string(256, 'D'), "day.csv"},
       "--date: a date is at most 255 characters long"},
      {{"--date", std::string(254, ','), "day.csv"},
       "--date: a date is at most 253 characters long"},
      {{}, "the file of the day's statistics is missing"},
      {{"day.csv"}, "--date is missing: the date of the games, as the stats-entry run stores it"},
      {{"day.csv", "--date"}, "--date needs the date of the games"},
      {{"day.csv", "--date", "A", "--date", "B"}, "--date is given twice"},
      {{"day.csv", "other.csv", "--date", "A"}, "one file at a time: other.csv"},
      {{"day.csv", "--date", "A", "--force"}, "unknown option --force"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    const bool good = checkCommandArguments(kImportCommand, c.arguments, err);
    // An empty message marks arguments that must be accepted, so this one check covers both kinds
    // of case.
    EXPECT_EQ(good, *c.message == '\0') << c.message;
    if (!good) {
      EXPECT_EQ(err.str(), std::string("league: import: ") + c.message +
                               "\nusage: league [-C DIR] import FILE --date TEXT [--again] "
                               "[--dry-run]\n");
    }
  }
}

// Through the whole command line: the file relative to the folder of -C, and the folder's
// lock, without which nothing is touched.
TEST(ImportCommandLine, RunsInTheFolderOfMinusCUnderItsLock) {
  TempDir dir;
  OwnerTable o;
  o[1] = kAble;
  PlayerTable p;
  p[1] = kJones;
  // JONES belongs to owner 2 in the shared record, but this league has owner 1 alone.
  p[1].ownerNumber = 1;
  dir.write("OWNERMAS", ownerFileBytes(o, 1));
  dir.write("TMPLAYER", playerFileBytes(p, 1, Split::kEntry));
  dir.write("day.csv", "team,player,h\nBOSTON RED SOX,JONES,2\n");
  // The file is named without a folder, so the run finds it just when the name is resolved inside
  // the folder given to -C.
  const std::vector<std::string> words = {"-C", dir.path(), "import", "day.csv", "--date", "D"};
  char home[4096];
  // The run can change the working directory of the whole test process. It is put back after each
  // run, so that later tests with relative paths are not affected.
  ASSERT_NE(::getcwd(home, sizeof home), nullptr);

  std::ostringstream out, err;
  {
    // The lock lasts until the end of this block, and the second run needs it released. It is held
    // by the same process as the run, so it has to exclude a second holder within one process too.
    std::optional<FolderLock> other = FolderLock::acquire(dir.path());
    ASSERT_TRUE(other.has_value());
    // Taken with the lock already held, so whatever acquiring it may leave in the folder is part
    // of the comparison.
    const auto before = snapshot(dir);
    EXPECT_EQ(runCommandLine(words, commandTable(), nullptr, out, err), kExitFailure);
    ASSERT_EQ(::chdir(home), 0);
    EXPECT_NE(err.str(), "");
    EXPECT_EQ(snapshot(dir), before) << "another program holds the folder";
  }
  // Here the streams are handed to the command directly, without the fixture's replacing, so the
  // first run's refusal would still be in the text shown if the second fails.
  err.str("");
  const int status = runCommandLine(words, commandTable(), nullptr, out, err);
  ASSERT_EQ(::chdir(home), 0);
  EXPECT_EQ(status, kExitSuccess) << err.str();
  // Two hits make 10 points for ABLE, the owner JONES was given above.
  EXPECT_EQ(dir.read("DAILYTOT.TMP"), "\"D\"\r\n1,\"ABLE\",\"ACES\",10\r\n0,\"\",\"\",0\r\n");
}

}  // namespace
}  // namespace league::testing
