// league history: every commit of the journal, oldest first, with a mark where each season
// starts and, under each commit, what it changed in the league's records, in words.
// `league history --brief` gives the one line of each commit alone.
#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "app/commands/journal_lines.h"
#include "console/league_error.h"
#include "export/commit_account.h"

namespace league {
namespace {

constexpr std::string_view kUsage = "history [--brief]";

std::optional<std::string> checkHistoryArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty() || (arguments.size() == 1 && arguments[0] == "--brief"))
    return std::nullopt;
  if (arguments.size() == 1 && arguments[0].starts_with("-"))
    return "history: unknown option " + arguments[0];
  return "history takes no arguments but --brief";
}

int runHistory(CommandContext& c) {
  const bool brief = !c.arguments.empty();
  std::unique_ptr<Journal> j = Journal::openForReading(c.folder);
  if (!j) {
    c.err << "league: no journal here: " << kJournalName
          << " is made when the league is first opened\n";
    return kExitFailure;
  }
  int season = 0;
  auto line = [&](const CommitInfo& commit) {
    std::string text = commitLine(commit);
    if (commit.seasonStart) text += "  <- season " + std::to_string(++season) + " starts";
    c.out << text << '\n';
  };
  if (brief) {
    for (const CommitInfo& commit : j->history()) line(commit);
    return kExitSuccess;
  }
  j->eachCommit([&](const CommitInfo& commit, const FolderState& before, const FolderState& after) {
    line(commit);
    for (const AccountLine& account : commitAccount(commit.what, before, after))
      c.out << "      " << account.text << '\n';
  });
  return kExitSuccess;
}

}  // namespace

const Command kHistoryCommand{
    "history",
    kUsage,
    "every change of the league, oldest first: number, time, what made it, the files it "
    "changed, and what it changed in words (--brief: one line each)",
    false,
    checkHistoryArguments,
    runHistory};

}  // namespace league
