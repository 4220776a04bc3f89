// The command line's frame: parsing, usage, and the order of check, folder, lock and run,
// with two small commands of the test's own against string streams.
#include "app/commands/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <new>
#include <sstream>
#include <stdexcept>

#include "app/commands/exit_status.h"
#include "league/folder_lock.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

// What the test commands saw when they ran.
struct Seen {
  int runs = 0;
  std::string folder;
  std::string workingFolder;
  std::vector<std::string> arguments;
  // True when record could take the folder's lock itself. It also starts out false, so false
  // proves a held lock only together with runs being 1.
  bool lockFree = false;
  std::string throwWhat;  // "" none, "bad_alloc", or a runtime_error's text
};
// The commands are free functions with nothing of the test to write into, so they report through
// this variable; the fixture clears it before each test.
Seen seen;

std::string currentFolder() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

// A check accepts by returning nullopt. A returned text is the reason that the frame prints after
// "league: " and before the command's usage line.
std::optional<std::string> wantsOneWord(const std::vector<std::string>& arguments) {
  if (arguments.size() == 1) return std::nullopt;
  return "poke needs one word";
}

std::optional<std::string> takesAnything(const std::vector<std::string>&) {
  return std::nullopt;
}

// Fills in seen before it throws, so a test can still tell that a throwing command ran.
int record(CommandContext& context) {
  ++seen.runs;
  seen.folder = context.folder;
  seen.workingFolder = currentFolder();
  seen.arguments = context.arguments;
  // The lock taken here is a temporary and is dropped at the end of the statement, so the probe
  // leaves the folder as free as it found it. The dot is the working folder, which the frame has
  // entered by now.
  seen.lockFree = FolderLock::acquire(".").has_value();
  // bad_alloc carries no text of the test's choosing, so its name serves as a marker; other
  // non-empty texts become the message of a runtime_error.
  if (seen.throwWhat == "bad_alloc") throw std::bad_alloc();
  if (!seen.throwWhat.empty()) throw std::runtime_error(seen.throwWhat);
  if (!context.arguments.empty()) context.out << "poked " << context.arguments.front() << '\n';
  return kExitSuccess;
}

// Drops record's kExitSuccess and gives 7, so a test can see that the frame hands on the command's
// own status.
int look(CommandContext& context) {
  record(context);
  return 7;
}

// The flag marks a command that changes the league: with true the frame holds the folder's lock
// around it, with false, as in kLook, it takes none.
const Command kPoke{"poke", "poke WORD",  "changes the league by one word",
                    true,   wantsOneWord, record};
const Command kLook{"look", "look [ANYTHING...]", "only reads the league",
                    false,  takesAnything,        look};
const Command* const kTable[] = {&kPoke, &kLook};

TEST(CommandLineHelp, LongSummariesAreBrokenBetweenWordsToFitEightyColumns) {
  const Command wordy{"wordy",
                      "wordy [--with-a-long-option TEXT] [--and-another-one]",
                      "a summary long enough that it cannot fit on one line of a terminal of "
                      "eighty columns, so it is broken between its words, each line indented",
                      false,
                      takesAnything,
                      look};
  const Command* const table[] = {&wordy};
  std::ostringstream out;
  writeHelp(out, table);
  // The first summary line is 6 spaces and 69 characters, 75 in all. The next word, "eighty",
  // would bring it to 82 with its space, so the break falls before it.
  EXPECT_NE(out.str().find(
                "  wordy [--with-a-long-option TEXT] [--and-another-one]\n"
                "      a summary long enough that it cannot fit on one line of a terminal of\n"
                "      eighty columns, so it is broken between its words, each line indented\n"),
            std::string::npos)
      << out.str();
}

int consoleRuns = 0;
std::string consoleFolder;
// Returns 42, which neither test command gives, so the status alone tells that the console program
// was reached.
int fakeConsoleProgram() {
  ++consoleRuns;
  consoleFolder = currentFolder();
  return 42;
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before run can change the working folder of the whole process. dir is a member and
    // outlives TearDown, so the process is back home before dir is destroyed.
    home_ = currentFolder();
    seen = Seen{};
    consoleRuns = 0;
    consoleFolder.clear();
  }
  // The frame changes into -C's folder; each test starts where the last one started.
  void TearDown() override { EXPECT_EQ(::chdir(home_.c_str()), 0); }

  // Empties both streams first, so after several runs in one test out and err hold the last run's
  // text only. seen and consoleRuns are not reset here and add up within a test.
  int run(std::vector<std::string> words) {
    out.str("");
    err.str("");
    return runCommandLine(words, kTable, fakeConsoleProgram, out, err);
  }

  std::string home_;
  TempDir dir;
  std::ostringstream out;
  std::ostringstream err;
};

struct GoodLine {
  std::vector<std::string> words;
  Invocation::Kind kind;
  std::optional<std::string> folder;
  std::string_view command;
  std::vector<std::string> arguments;
};

TEST(CommandLineParse, ReadsOptionsCommandAndArguments) {
  using K = Invocation::Kind;
  // Options in front of the command word belong to the frame, and a double dash ends them. What
  // follows the word goes to the command as it stands, as in poke -C --date, except that -h or
  // --help turns the line into kCommandHelp while staying in the arguments. With --help in front
  // the kind is kHelp even when a command is named.
  const GoodLine cases[] = {
      {{}, K::kConsoleProgram, {}, "", {}},
      {{"-C", "/x"}, K::kConsoleProgram, "/x", "", {}},
      {{"--folder", "a b"}, K::kConsoleProgram, "a b", "", {}},
      {{"--folder=/y"}, K::kConsoleProgram, "/y", "", {}},
      {{"-C/z"}, K::kConsoleProgram, "/z", "", {}},
      {{"--help"}, K::kHelp, {}, "", {}},
      {{"-h", "-C", "/x"}, K::kHelp, "/x", "", {}},
      {{"--version"}, K::kVersion, {}, "", {}},
      {{"poke", "w"}, K::kCommand, {}, "poke", {"w"}},
      {{"-C", "/x", "poke", "-C", "--date"}, K::kCommand, "/x", "poke", {"-C", "--date"}},
      {{"--", "look"}, K::kCommand, {}, "look", {}},
      {{"poke", "--help"}, K::kCommandHelp, {}, "poke", {"--help"}},
      {{"look", "-h", "x"}, K::kCommandHelp, {}, "look", {"-h", "x"}},
      {{"--help", "poke"}, K::kHelp, {}, "poke", {}},
  };
  for (const GoodLine& c : cases) {
    std::ostringstream err;
    std::optional<Invocation> got = parseCommandLine(c.words, kTable, err);
    std::string words;
    for (const std::string& w : c.words) words += "[" + w + "]";
    ASSERT_TRUE(got) << words << ": " << err.str();
    EXPECT_EQ(got->kind, c.kind) << words;
    EXPECT_EQ(got->folder, c.folder) << words;
    EXPECT_EQ(got->command ? got->command->name : "", c.command) << words;
    EXPECT_EQ(got->arguments, c.arguments) << words;
    EXPECT_EQ(err.str(), "") << words;
  }
}

TEST(CommandLineParse, RejectsUnknownOptionsAndCommandsWithTheUsageLine) {
  // Names match by exact case, so POKE is unknown, and after a double dash even -x is read as a
  // command name. An empty --folder= is reported under the short name -C.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-x"}, "league: unknown option -x\n"},
      {{"--verbose", "poke", "w"}, "league: unknown option --verbose\n"},
      {{"-C"}, "league: option -C needs a folder\n"},
      {{"--folder"}, "league: option --folder needs a folder\n"},
      {{"--folder="}, "league: option -C needs a folder\n"},
      {{"frobnicate"}, "league: unknown command frobnicate\n"},
      {{"-C", "/x", "POKE"}, "league: unknown command POKE\n"},
      {{"--", "-x"}, "league: unknown command -x\n"},
  };
  for (const auto& [words, message] : cases) {
    std::ostringstream err;
    EXPECT_FALSE(parseCommandLine(words, kTable, err)) << words.front();
    EXPECT_EQ(err.str(), message +
                             "usage: league [-C DIR] [COMMAND [ARGUMENTS]]\n"
                             "Try 'league --help' for more information.\n");
  }
}

TEST_F(CommandLine, HelpListsEveryCommandTheOptionsThePrinterAndTheFiles) {
  for (const char* word : {"--help", "-h"}) {
    EXPECT_EQ(run({word}), kExitSuccess);
    const std::string help = out.str();
    EXPECT_TRUE(help.starts_with("usage: league [-C DIR | --folder DIR]\n")) << help;
    EXPECT_NE(help.find("\nCommands:\n"
                        "  poke WORD\n"
                        "      changes the league by one word\n"
                        "  look [ANYTHING...]\n"
                        "      only reads the league\n"),
              std::string::npos)
        << help;
    // Every line fits a terminal of 80 columns.
    std::size_t start = 0;
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
      EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    for (const char* text :
         {"-C DIR, --folder DIR", "--version", "LEAGUE_PRINTER", "PRINTER.TXT", "OWNERMAS",
          "TMPLAYER", "TMSTATS.TMP", "DAILYTOT.TMP", "LEAGUE.DB", "TERM"}) {
      EXPECT_NE(help.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(err.str(), "");
  }
  EXPECT_EQ(consoleRuns, 0);
  EXPECT_EQ(seen.runs, 0);
}

TEST_F(CommandLine, VersionIsTheWelcomeScreensVersion) {
  EXPECT_EQ(run({"--version"}), kExitSuccess);
  EXPECT_EQ(out.str(), "league 2.01\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(CommandLine, CommandHelpIsItsUsageAndSummary) {
  // --help is a single word and would pass wantsOneWord, so seen.runs staying 0 shows that help is
  // answered instead of running the command.
  EXPECT_EQ(run({"poke", "--help"}), kExitSuccess);
  EXPECT_EQ(out.str(), "usage: league [-C DIR] poke WORD\nchanges the league by one word\n");
  EXPECT_EQ(seen.runs, 0);
}

TEST_F(CommandLine, UsageErrorsTouchNothingInTheFolder) {
  // The parser refuses the first two lines. The other two parse well and are refused by
  // wantsOneWord, for 0 and for 2 arguments.
  const std::vector<std::vector<std::string>> lines = {
      {"-C", dir.path(), "-q"},
      {"-C", dir.path(), "nothing"},
      {"-C", dir.path(), "poke"},
      {"-C", dir.path(), "poke", "a", "b"},
  };
  for (const auto& words : lines) {
    EXPECT_EQ(run(words), kExitUsage) << words[2];
    EXPECT_NE(err.str().find("usage: league"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
  // err holds the output of the last line, poke a b. A refusal by the command's check shows that
  // command's own usage, not the general one with its hint.
  EXPECT_EQ(err.str(), "league: poke needs one word\nusage: league [-C DIR] poke WORD\n");
  EXPECT_EQ(seen.runs, 0);
  EXPECT_EQ(consoleRuns, 0);
  EXPECT_EQ(dir.listing(), std::vector<std::string>{});
  EXPECT_EQ(currentFolder(), home_) << "the folder is entered only for a good line";
}

TEST_F(CommandLine, ACommandThatChangesTheLeagueRunsInTheFolderWithTheLockHeld) {
  EXPECT_EQ(run({"-C", dir.path(), "poke", "seven"}), kExitSuccess);
  EXPECT_EQ(seen.runs, 1);
  // getcwd gives a path with symbolic links resolved, so this equality needs dir.path() to be in
  // that form as well.
  EXPECT_EQ(seen.workingFolder, dir.path());
  EXPECT_EQ(seen.folder, dir.path());
  EXPECT_EQ(seen.arguments, std::vector<std::string>{"seven"});
  // record probes from the same process that holds the lock, so FolderLock must refuse a second
  // taker even there; a lock owned by the process as a whole would look free.
  EXPECT_FALSE(seen.lockFree) << "the frame holds the folder's lock while the command runs";
  EXPECT_EQ(out.str(), "poked seven\n");
  EXPECT_EQ(err.str(), "");
  EXPECT_TRUE(FolderLock::acquire(dir.path()).has_value()) << "and lets it go afterwards";
}

TEST_F(CommandLine, ACommandThatOnlyReadsTakesNoLockAndGivesItsStatus) {
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  EXPECT_EQ(run({"look", "x"}), 7);
  EXPECT_EQ(seen.folder, ".");
  EXPECT_TRUE(seen.lockFree);
}

TEST_F(CommandLine, ABusyFolderIsOneLineAndStatusOne) {
  std::optional<FolderLock> other = FolderLock::acquire(dir.path());
  ASSERT_TRUE(other);
  EXPECT_EQ(run({"--folder", dir.path(), "poke", "w"}), kExitFailure);
  EXPECT_EQ(err.str(), "league: another league program is already running in this folder\n");
  EXPECT_EQ(seen.runs, 0);
  // A command that only reads runs beside the other program.
  EXPECT_EQ(run({"--folder", dir.path(), "look"}), 7);
}

TEST_F(CommandLine, AFolderThatCannotBeEnteredIsOneLineAndStatusOne) {
  const std::string missing = dir.file("missing");
  dir.write("plain", "x");
  // missing is only a name and is never created. The rows cover both ways on from entering the
  // folder, a command and the console program, and neither may start.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-C", missing, "poke", "w"}, missing + ": No such file or directory"},
      {{"-C", missing}, missing + ": No such file or directory"},
      {{"-C", dir.file("plain")}, dir.file("plain") + ": Not a directory"},
  };
  for (const auto& [words, reason] : cases) {
    EXPECT_EQ(run(words), kExitFailure);
    EXPECT_EQ(err.str(), "league: cannot use the folder " + reason + "\n");
  }
  EXPECT_EQ(seen.runs, 0);
  EXPECT_EQ(consoleRuns, 0);
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"plain"});
}

TEST_F(CommandLine, WhatACommandThrowsIsOneLineAndStatusOne) {
  for (const char* what : {"bad_alloc", "the journal is damaged"}) {
    seen.throwWhat = what;
    EXPECT_EQ(run({"-C", dir.path(), "poke", "w"}), kExitFailure);
    EXPECT_EQ(err.str(), std::string("league: ") +
                             (what == std::string("bad_alloc") ? "out of memory" : what) + "\n");
    // Succeeds only if the lock was released on the exception's way out. The one taken here is
    // dropped at once, so the next poke can have it.
    EXPECT_TRUE(FolderLock::acquire(dir.path()).has_value()) << "the lock is let go";
  }
}

TEST_F(CommandLine, NoCommandRunsTheConsoleProgramInTheFolder) {
  EXPECT_EQ(run({"-C", dir.path()}), 42);
  EXPECT_EQ(consoleRuns, 1);
  EXPECT_EQ(consoleFolder, dir.path());
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  EXPECT_EQ(run({}), 42);
  EXPECT_EQ(consoleFolder, dir.path());
  EXPECT_EQ(out.str() + err.str(), "");
}

}  // namespace
}  // namespace league::testing
