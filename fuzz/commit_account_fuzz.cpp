// Arbitrary bytes as the data files before and after a commit of any kind, through the
// commit's account and the season page. The account never fails and says the same twice; a
// roster move is told only where TMPLAYER changed. The page, when the files can be read at all,
// is one whole document with no script in it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/league_error.h"
#include "export/commit_account.h"
#include "export/exports.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

constexpr const char* kKinds[] = {
    "new year",     "owner entry",  "player entry", "owner update", "player update",
    "stats JULY 4", "daily report", "undo 12",      "restore 3",    "changed outside the program"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace league;
  if (size == 0) return 0;
  const std::string what = kKinds[data[0] % (sizeof kKinds / sizeof kKinds[0])];
  // The rest: up to six files, split at each byte 1: OWNERMAS, TMPLAYER and TMSTATS.TMP
  // before, then after. A part left out is a file that does not exist.
  std::vector<std::string> parts(1);
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 1 && parts.size() < 6)
      parts.emplace_back();
    else
      parts.back() += static_cast<char>(data[i]);
  }
  const char* names[] = {"OWNERMAS", "TMPLAYER", "TMSTATS.TMP"};
  FolderState before, after;
  for (std::size_t i = 0; i < parts.size(); ++i) (i < 3 ? before : after)[names[i % 3]] = parts[i];

  const std::vector<AccountLine> lines = commitAccount(what, before, after);
  check(lines == commitAccount(what, before, after));
  for (const AccountLine& line : lines) {
    check(!line.text.empty());
    if (line.rosterMove) check(before["TMPLAYER"] != after["TMPLAYER"]);
  }

  LeagueSnapshot snapshot;
  snapshot.owners = after["OWNERMAS"];
  snapshot.players = after["TMPLAYER"];
  snapshot.days.push_back({1, "JULY 4", std::nullopt, after["OWNERMAS"], 0});
  snapshot.latestStats = after["TMSTATS.TMP"];
  for (const AccountLine& line : lines)
    if (line.rosterMove) snapshot.rosterLog.push_back({2, 0, line.text});
  try {
    const std::string page = seasonPage(viewOf(snapshot));
    check(page.ends_with("</html>\n"));
    check(page.find("<script") == std::string::npos);
  } catch (const LeagueError&) {
    // A file that cannot be read is the export's error to report, not the page's.
  }
  return 0;
}
