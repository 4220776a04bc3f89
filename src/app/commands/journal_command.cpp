// league journal check | rebuild: the journal looked at, and made again when it is damaged.
//
// check: SQLite's integrity check of LEAGUE.DB and every check an opening of it makes (only
// data files named, numbers in order, sizes and texts within bounds, a known format); it
// reads only, so it works where the folder cannot be written.
// rebuild: the journal is renamed aside (LEAGUE.DB.damaged-TIME, never removed) and a new one
// made, holding every earlier commit that can still be read whole and then a commit of the
// data files as they are. It takes the folder's lock, as every change of the league does.
#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "app/commands/journal_lines.h"
#include "league/folder_lock.h"
#include "league/journal/folder_recovery.h"
#include "league/journal/journal.h"
#include "league/posix_file_store.h"

namespace league {
namespace {

constexpr std::string_view kUsage = "journal check|rebuild";

std::optional<std::string> checkJournalArguments(const std::vector<std::string>& arguments) {
  if (arguments.size() == 1 && (arguments[0] == "check" || arguments[0] == "rebuild"))
    return std::nullopt;
  return "journal needs one of check or rebuild";
}

int runCheck(CommandContext& c) {
  const Journal::CheckResult result = Journal::check(c.folder);
  c.out << kJournalName << ": sound, " << result.commits
        << (result.commits == 1 ? " commit\n" : " commits\n");
  return kExitSuccess;
}

int runRebuild(CommandContext& c) {
  std::optional<FolderLock> lock = FolderLock::acquire(c.folder);
  if (!lock) {
    c.err << "league: another league program is already running in this folder\n";
    return kExitFailure;
  }
  PosixFileStore files(c.folder);
  const FolderState now = readDataFiles(files);
  const Journal::RebuildResult r = Journal::rebuild(c.folder, now);
  if (!r.keptAs.empty()) {
    const std::string name = r.keptAs.substr(r.keptAs.find_last_of('/') + 1);
    c.out << "the old journal is kept as " << escapedText(name) << '\n';
  }
  c.out << "copied " << r.copied << (r.copied == 1 ? " earlier commit" : " earlier commits");
  if (r.lost > 0) c.out << " (" << r.lost << " could not be read whole)";
  c.out << "; commit " << r.latest << " holds the files as they are\n";
  return kExitSuccess;
}

int runJournal(CommandContext& c) {
  return c.arguments.at(0) == "check" ? runCheck(c) : runRebuild(c);
}

}  // namespace

const Command kJournalCommand{
    "journal",
    kUsage,
    "check: look LEAGUE.DB over and say whether it can be trusted; rebuild: keep it aside "
    "and start a new journal from the files as they are, with every earlier commit that can "
    "still be read",
    false,
    checkJournalArguments,
    runJournal};

}  // namespace league
