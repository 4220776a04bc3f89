/*
 * Turns the program's words into one action and an exit status. runCommandLine has
 * parseCommandLine build an Invocation and switches on its kind: help and version texts are
 * written at once, a command passes its argument check and goes to runCommand, and otherwise the
 * console program starts. runCommand changes folder, lets the command prepare, takes the folder's
 * lock if the command changes the league, and then runs it. Output of help and commands ends in
 * finished, which can turn a success into status 1 when the output was lost.
 */
#include "app/commands/command_line.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>
#include <new>

#include "app/commands/exit_status.h"
#include "app/version.h"
#include "league/folder_lock.h"
#include "league/journal/journal.h"

namespace league {
namespace {

constexpr std::string_view kDateOption = "--date";
constexpr std::string_view kUsagePrefix = "usage: league [-C DIR] ";
constexpr std::string_view kSynopsis = "usage: league [-C DIR] [COMMAND [ARGUMENTS]]";
constexpr std::string_view kMoreHelp = "Try 'league --help' for more information.";
constexpr std::string_view kFolderBusy =
    "league: another league program is already running in this folder";

constexpr std::string_view kHelpHead =
    "usage: league [-C DIR | --folder DIR]\n"
    "       league [-C DIR | --folder DIR] COMMAND [ARGUMENTS]\n"
    "       league --help | --version\n"
    "\n"
    "Keeps a fantasy baseball league for one season in the data files of a folder.\n"
    "Without a command it starts the console program, worked through menus on an\n"
    "80x25 colour terminal, in the current folder or in DIR.\n";

constexpr std::string_view kHelpOptions =
    "\n"
    "Options:\n"
    "  -C DIR, --folder DIR  use the league in DIR, as if started there\n"
    "  -h, --help            print this help and exit\n"
    "  --version             print the program's version and exit\n"
    "  COMMAND --help        print the command's usage and exit\n";

constexpr std::string_view kHelpTail =
    "\n"
    "Environment:\n"
    "  LEAGUE_PRINTER  where printed reports go: unset or empty for PRINTER.TXT in\n"
    "                  the league's folder (appended to), a file or device path such\n"
    "                  as /dev/usb/lp0, or |COMMAND (such as |lp) to give each\n"
    "                  report to the command as one job\n"
    "  TERM            the terminal type; the console program needs a terminal that\n"
    "                  can move its cursor, such as xterm-256color\n"
    "\n"
    "Files, in the league's folder:\n"
    "  OWNERMAS        the owners and their season points\n"
    "  TMPLAYER        the rostered players with their season totals\n"
    "  TMSTATS.TMP     every entry of the latest day's statistics\n"
    "  DAILYTOT.TMP    the date and each owner's points of the latest day\n"
    "  CLUBLIST        the league's own club list, when it has one (league teams)\n"
    "  LEAGUE.DB       the journal: every change to the data files, for the history\n"
    "\n"
    "Exit status: 0 done, 1 failed (nothing changed), 2 wrong arguments.\n"
    "See league(1) for more.\n";

// The help fits a terminal of 80 columns: each command's usage on a line of its own, its
// summary below it, indented and broken between words.
constexpr std::size_t kHelpWidth = 79;
constexpr std::size_t kSummaryIndent = 6;

// Fills lines greedily and ends with a newline, even for empty text. column counts what is already
// on the line, indent included, and 0 means that nothing is written yet. With column at 75 a word
// of 3 letters still fits (75 + 1 + 3 = 79), while one of 4 makes 80 and starts a new line. A word
// too long for any line is written whole on its own.
void writeWrapped(std::ostream& out, std::string_view text, std::size_t indent) {
  std::size_t column = 0;
  while (!text.empty()) {
    std::size_t end = text.find(' ');
    std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Two spaces in a row give an empty word; skipping it leaves one space in the output.
    if (word.empty()) continue;
    if (column > 0 && column + 1 + word.size() > kHelpWidth) {
      out << '\n';
      column = 0;
    }
    if (column == 0) {
      out << std::string(indent, ' ');
      column = indent;
    } else {
      out << ' ';
      ++column;
    }
    out << word;
    column += word.size();
  }
  out << '\n';
}

// Matches the whole name, case included, so an abbreviation is not found. The pointers in the
// table must not be null.
const Command* findCommand(CommandTable table, std::string_view name) {
  for (const Command* command : table) {
    if (command->name == name) return command;
  }
  return nullptr;
}

bool isHelpWord(std::string_view word) {
  return word == "--help" || word == "-h";
}

// Always gives nothing, so that the parser can report a fault and leave in one return statement.
std::optional<Invocation> usageError(std::ostream& err, std::string_view message) {
  err << "league: " << message << '\n';
  writeUsageLine(err);
  return std::nullopt;
}

// Changes into the league's folder; false after one line to err.
bool enterFolder(const std::optional<std::string>& folder, std::ostream& err) {
  if (!folder) return true;
  if (::chdir(folder->c_str()) != 0) {
    // Saved first, since writing to err may itself change errno.
    int error = errno;
    err << "league: cannot use the folder " << *folder << ": " << std::strerror(error) << '\n';
    return false;
  }
  return true;
}

// The folder a command is given: the full name of the folder it has changed into, so that its
// messages name it, or "." for the current folder.
std::string folderName(const std::optional<std::string>& folder) {
  if (!folder) return ".";
  char buffer[PATH_MAX];
  // When the name cannot be had, "." still means the right folder, because enterFolder has already
  // changed into it.
  if (::getcwd(buffer, sizeof buffer) == nullptr) return ".";
  return buffer;
}

// Needs an invocation whose command is set, with its arguments already checked. The change of
// folder is for the whole process, so relative paths in prepare and run count from the league's
// folder.
int runCommand(const Invocation& invocation, std::ostream& out, std::ostream& err) {
  const Command& command = *invocation.command;
  if (!enterFolder(invocation.folder, err)) return kExitFailure;
  // The same context goes to prepare and to run, which is how the box scores fetch downloads in
  // the first reach the second.
  CommandContext context{folderName(invocation.folder), invocation.arguments, out, err, {}};
  // Declared outside the try block so that it lives until the function returns, after any handler
  // below has written its line.
  std::optional<FolderLock> lock;
  try {
    if (command.prepare) {
      // Any status but 0 ends the command here, before the lock is asked for. Slow work belongs in
      // prepare, as it does not keep other programs out of the folder.
      if (int status = command.prepare(context)) return status;
    }
    if (command.changesLeague) {
      lock = FolderLock::acquire(context.folder);
      if (!lock) {
        err << kFolderBusy << '\n';
        return kExitFailure;
      }
    }
    return command.run(context);
  } catch (const std::bad_alloc&) {
    err << "league: out of memory\n";
  } catch (const JournalDamaged& e) {
    err << "league: " << e.what() << '\n';
  } catch (const std::exception& e) {
    err << "league: " << e.what() << '\n';
  }
  return kExitFailure;
}

}  // namespace

// Options come first, and the first word that is not one is the command; what follows belongs to
// the command and is not read as a global option. When the folder is given twice the last one
// counts: "-C a -C b teams" runs teams in b.
std::optional<Invocation> parseCommandLine(const std::vector<std::string>& words,
                                           CommandTable table, std::ostream& err) {
  Invocation invocation;
  bool help = false;
  bool version = false;
  std::size_t i = 0;
  for (; i < words.size(); ++i) {
    const std::string& word = words[i];
    // The word after "--" is taken as the command even if it begins with a dash.
    if (word == "--") {
      ++i;
      break;
    }
    if (word.empty() || word[0] != '-') break;
    if (isHelpWord(word)) {
      help = true;
    } else if (word == "--version") {
      version = true;
    } else if (word == "-C" || word == "--folder") {
      if (i + 1 == words.size()) return usageError(err, "option " + word + " needs a folder");
      // The next word is the folder whatever it looks like, so "-C --help" names a folder called
      // --help.
      invocation.folder = words[++i];
    } else if (word.starts_with("--folder=")) {
      // The 9 is the length of "--folder=". With nothing after it the result is empty, which the
      // check below refuses.
      invocation.folder = word.substr(9);
    } else if (word.starts_with("-C")) {
      invocation.folder = word.substr(2);
    } else {
      return usageError(err, "unknown option " + word);
    }
    if (invocation.folder && invocation.folder->empty()) {
      return usageError(err, "option -C needs a folder");
    }
  }
  if (i < words.size()) {
    const std::string& name = words[i];
    invocation.command = findCommand(table, name);
    // Looked up even when --help or --version came before, so "league --help nosuch" is a usage
    // error and not the help.
    if (invocation.command == nullptr) return usageError(err, "unknown command " + name);
    invocation.kind = Invocation::Kind::kCommand;
    invocation.arguments.assign(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
    // Only the first argument is looked at. A help word further on stays an ordinary argument for
    // the command's own check.
    if (!invocation.arguments.empty() && isHelpWord(invocation.arguments.front())) {
      invocation.kind = Invocation::Kind::kCommandHelp;
    }
  }
  // These override the kind set by a command, and help wins over version: "league --version --help
  // teams" prints the full help.
  if (help) {
    invocation.kind = Invocation::Kind::kHelp;
  } else if (version) {
    invocation.kind = Invocation::Kind::kVersion;
  }
  return invocation;
}

void writeHelp(std::ostream& out, CommandTable table) {
  out << kHelpHead;
  if (!table.empty()) {
    out << "\nCommands:\n";
    for (const Command* command : table) {
      out << "  " << command->usage << '\n';
      writeWrapped(out, command->summary, kSummaryIndent);
    }
  }
  out << kHelpOptions << kHelpTail;
}

bool isDateOption(std::string_view word) {
  // The index is within the word: it is reached only when the word begins with the option but is
  // not equal to it, so at least one character follows. "--date=X" passes and "--dates" does not.
  return word == kDateOption || (word.starts_with(kDateOption) && word[kDateOption.size()] == '=');
}

// Call it only where isDateOption holds for words[at]. For "--date X" it moves at onto X, so the
// caller's loop goes on behind the value; for "--date=X" at stays. Nothing means that the value is
// missing, while "--date=" gives an empty string.
std::optional<std::string> dateOptionValue(const std::vector<std::string>& words, std::size_t& at) {
  const std::string& word = words[at];
  if (word != kDateOption) return word.substr(kDateOption.size() + 1);
  if (at + 1 == words.size()) return std::nullopt;
  return words[++at];
}

void writeUsageLine(std::ostream& err) {
  err << kSynopsis << '\n' << kMoreHelp << '\n';
}

namespace {

// The output finished; the command's status, or 1 with one line when its output was lost.
int finished(int status, const Command* command, std::ostream& out, std::ostream& err,
             FinishOutput finishOutput) {
  // Flushed before the test, as a write that fails may show only when the buffer is emptied.
  out.flush();
  // The stream tells only that it failed, not why, so EIO stands in until finishOutput gives a
  // real errno.
  int error = out ? 0 : EIO;
  if (finishOutput) {
    if (int e = finishOutput()) error = e;
  }
  if (error == 0) return status;
  // A reader that stopped reading (league history | head -1) wants no more: not a failure.
  if (error == EPIPE) return status;
  std::string said;
  if (command && command->changesLeague)
    said = status == kExitSuccess ? "; the change was made all the same (see league history)"
                                  : "; nothing was changed";
  err << "league: cannot write the output: " << std::strerror(error) << said << '\n';
  return kExitFailure;
}

}  // namespace

bool checkCommandArguments(const Command& command, const std::vector<std::string>& arguments,
                           std::ostream& err) {
  // The command's check gives a sentence for a fault and nothing when the arguments are good.
  std::optional<std::string> fault = command.checkArguments(arguments);
  if (!fault) return true;
  err << "league: " << *fault << '\n' << kUsagePrefix << command.usage << '\n';
  return false;
}

int runCommandLine(const std::vector<std::string>& words, CommandTable table,
                   ConsoleProgram consoleProgram, std::ostream& out, std::ostream& err,
                   FinishOutput finishOutput) {
  std::optional<Invocation> invocation = parseCommandLine(words, table, err);
  if (!invocation) return kExitUsage;
  // A closed pipe is a write that fails with EPIPE, ended quietly, not a death by signal.
  if (invocation->kind != Invocation::Kind::kConsoleProgram) ::signal(SIGPIPE, SIG_IGN);
  switch (invocation->kind) {
    case Invocation::Kind::kHelp:
      writeHelp(out, table);
      return finished(kExitSuccess, nullptr, out, err, finishOutput);
    case Invocation::Kind::kVersion:
      out << "league " << kProgramVersion << '\n';
      return finished(kExitSuccess, nullptr, out, err, finishOutput);
    case Invocation::Kind::kCommandHelp:
      out << kUsagePrefix << invocation->command->usage << '\n'
          << invocation->command->summary << '\n';
      return finished(kExitSuccess, nullptr, out, err, finishOutput);
    case Invocation::Kind::kCommand: {
      // Runs before the change of folder, so a command's check must not look for files relative to
      // the league's folder.
      if (!checkCommandArguments(*invocation->command, invocation->arguments, err))
        return kExitUsage;
      const int status = runCommand(*invocation, out, err);
      return finished(status, invocation->command, out, err, finishOutput);
    }
    case Invocation::Kind::kConsoleProgram:
      break;
  }
  // Reached only without a command, help or version. The console program's status is returned as
  // it is, without passing through finished.
  if (!enterFolder(invocation->folder, err)) return kExitFailure;
  return consoleProgram();
}

}  // namespace league
