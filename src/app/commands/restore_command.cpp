// league restore N: the folder made exactly as it was right after commit N, as a new commit
// "restore N".
#include <charconv>

#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "app/commands/journal_lines.h"

namespace league {
namespace {

constexpr std::string_view kUsage = "restore N";

// The commit number, if the word is one: digits only, 1 or more.
std::optional<std::int64_t> commitNumber(const std::string& word) {
  // from_chars takes a minus sign but no plus. So "-3" parses and is turned away by n < 1, "12x"
  // leaves end short of the word's end, and a number too big for 64 bits sets ec.
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
  if (ec != std::errc() || end != word.data() + word.size() || n < 1 || word[0] == '+')
    return std::nullopt;
  return n;
}

std::optional<std::string> checkRestoreArguments(const std::vector<std::string>& arguments) {
  if (arguments.size() == 1 && commitNumber(arguments[0])) return std::nullopt;
  return "restore needs one commit number (see league history)";
}

int runRestore(CommandContext& c) {
  // Needs arguments that checkRestoreArguments has accepted, since the optional is dereferenced
  // untested.
  const std::int64_t n = *commitNumber(c.arguments.at(0));
  if (!Journal::openForReading(c.folder)) {
    c.err << "league: there is no commit " << n << ": the folder has no journal yet\n";
    return kExitFailure;
  }
  std::string refusal;
  // The lambda decides against the journal it is handed: it returns either the new commit or
  // nothing, with the reason left in refusal.
  const CommitResult result = commitToFolder(c.folder, [&](Journal& j) -> std::optional<NewCommit> {
    // The latest commit itself may be restored: with 7 commits, 7 passes and 8 is refused.
    if (n > j.latestNumber()) {
      refusal = "there is no commit " + std::to_string(n) + " (see league history)";
      return std::nullopt;
    }
    if (std::optional<std::string> run = unfinishedRunRefusal(j, "restoring")) {
      refusal = *run;
      return std::nullopt;
    }
    return NewCommit{CommitName::restore(n).text(), j.stateAfter(n)};
  });
  // Tested before result is used, so reportCommit is not reached after a refusal.
  if (!refusal.empty()) {
    c.err << "league: " << refusal << '\n';
    return kExitFailure;
  }
  return reportCommit(c.folder, result, c.out, c.err);
}

}  // namespace

const Command kRestoreCommand{"restore",
                              kUsage,
                              "make the folder exactly as it was right after commit N (a new "
                              "commit)",
                              true,
                              checkRestoreArguments,
                              runRestore};

}  // namespace league
