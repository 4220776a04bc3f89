// league history: every commit of the journal, oldest first, one line each, with a mark where
// each season starts.
#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "app/commands/journal_lines.h"
#include "console/league_error.h"

namespace league {
namespace {

constexpr std::string_view kUsage = "history";

std::optional<std::string> checkHistoryArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::nullopt;
  return "history takes no arguments";
}

int runHistory(CommandContext& c) {
  std::unique_ptr<Journal> j = Journal::openForReading(c.folder);
  if (!j) {
    c.err << "league: no journal here: " << kJournalName
          << " is made when the league is first opened\n";
    return kExitFailure;
  }
  int season = 0;
  for (const CommitInfo& commit : j->history()) {
    std::string line = commitLine(commit);
    if (commit.seasonStart) line += "  <- season " + std::to_string(++season) + " starts";
    c.out << line << '\n';
  }
  return kExitSuccess;
}

}  // namespace

const Command kHistoryCommand{
    "history",
    kUsage,
    "every change of the league, oldest first: number, time, what made it, the files it changed",
    false,
    checkHistoryArguments,
    runHistory};

}  // namespace league
