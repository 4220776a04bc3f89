// league undo: the folder made exactly as it was before the latest commit, as a new commit
// "undo N", so that an undo can itself be undone.
#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "app/commands/journal_lines.h"
#include "league/journal/commit_name.h"

namespace league {
namespace {

constexpr std::string_view kUsage = "undo";

std::optional<std::string> checkUndoArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::nullopt;
  return "undo takes no arguments: it takes back the latest commit";
}

int runUndo(CommandContext& c) {
  if (!Journal::openForReading(c.folder)) {
    c.err << "league: nothing to undo: the folder has no journal yet\n";
    return kExitFailure;
  }
  std::string refusal;
  const CommitResult result = commitToFolder(c.folder, [&](Journal& j) -> std::optional<NewCommit> {
    const std::int64_t latest = j.latestNumber();
    if (latest == 0) {
      refusal = "nothing to undo: the journal holds no commit";
      return std::nullopt;
    }
    if (std::optional<std::string> run = unfinishedRunRefusal(j, "undoing")) {
      refusal = *run;
      return std::nullopt;
    }
    // The league's first commit, when it was there before its journal, has nothing known
    // before it: undoing it would remove the files.
    if (latest == 1 && CommitName::read(j.commit(1)->what).kind() == CommitKind::kChangedOutside) {
      refusal =
          "nothing to undo: commit 1 is the league as it was when its journal began, and "
          "nothing before it is known";
      return std::nullopt;
    }
    return NewCommit{CommitName::undo(latest).text(), j.stateAfter(latest - 1)};
  });
  if (!refusal.empty()) {
    c.err << "league: " << refusal << '\n';
    return kExitFailure;
  }
  return reportCommit(c.folder, result, c.out, c.err);
}

}  // namespace

const Command kUndoCommand{"undo",
                           kUsage,
                           "make the folder as it was before the latest commit (a new commit)",
                           true,
                           checkUndoArguments,
                           runUndo};

}  // namespace league
