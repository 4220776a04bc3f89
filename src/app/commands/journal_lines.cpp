/*
 * Turns commits, file errors and the outcome of a change into the text that commands show.
 * commitLine is the common form of a commit, and reportCommit reads a new commit back from the
 * journal to print it that way. unfinishedRunRefusal gives a changing command its reason to stop,
 * or nothing when it may go on.
 */
#include "app/commands/journal_lines.h"

#include <ctime>

#include "app/commands/exit_status.h"
#include "console/league_error.h"

namespace league {

std::string fileErrorText(const LeagueError& e) {
  switch (e.number) {
    case kErrDiskFull:
      return "the disk is full";
    case kErrWriteProtected:
      return "the folder is write-protected";
    case kErrDiskNotReady:
      return "the disk is not ready";
    default:
      return e.what();
  }
}

std::string commitLine(const CommitInfo& commit) {
  char number[32];
  // Padded to four places so that the lines align: 12 becomes "  12", and a longer number widens
  // its line.
  std::snprintf(number, sizeof number, "%4lld", static_cast<long long>(commit.number));
  // The "?" stays when the time cannot be turned into local time.
  char when[32] = "?";
  const std::time_t t = static_cast<std::time_t>(commit.unixTime);
  std::tm local{};
  if (localtime_r(&t, &local)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
  // Nothing of the journal reaches the terminal raw: its escape sequences are shown escaped.
  std::string line = std::string(number) + "  " + when + "  " + escapedText(commit.what) + " ";
  for (const std::string& file : commit.files) line += " " + escapedText(file);
  return line;
}

std::optional<std::string> unfinishedRunRefusal(Journal& j, std::string_view doing) {
  const std::optional<UnfinishedRun> run = j.unfinishedRun();
  // A run without entries has nothing to put back, so it does not stand in the way.
  if (!run || run->entries.empty()) return std::nullopt;
  return "the stats-entry run of \"" + escapedText(run->date) +
         "\" was left unfinished: go on with it or drop it at main-menu item 6 before " +
         std::string(doing);
}

int reportCommit(const std::string& folder, const CommitResult& result, std::ostream& out,
                 std::ostream& err) {
  if (result.number == 0) {
    out << "nothing to change: the folder is already so\n";
    return kExitSuccess;
  }
  // The commit stands: a journal that cannot be read back now only shortens the line.
  std::optional<CommitInfo> c;
  try {
    if (std::unique_ptr<Journal> j = Journal::openForReading(folder)) c = j->commit(result.number);
  } catch (const LeagueError&) {
  }
  if (c) {
    out << commitLine(*c) << '\n';
  } else {
    out << "commit " << result.number << '\n';
  }
  // Still a success, since the change is already in the journal.
  if (!result.applied)
    err << "league: commit " << result.number
        << " is recorded; its files are put in place when the league is next opened\n";
  return kExitSuccess;
}

}  // namespace league
