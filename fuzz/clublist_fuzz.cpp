// Arbitrary bytes as CLUBLIST through the league's load of its club list and the team-list
// screen. The load gives a sound list or raises error 141, nothing else. A sound list is the
// file's one form (written back, it is the same bytes), each of its clubs is found by its own
// text, and its screen stays on rows 1 to 13: in three columns, clear of columns 1 to 14.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "console/console.h"
#include "console/league_error.h"
#include "fuzz_session.h"
#include "league/club_file.h"
#include "players/mlb_team_list.h"

namespace {

using namespace league;
using league::fuzz::check;

class NoKeys : public KeySource {
 public:
  int waitKey() override { throw LeagueError(kErrIllegalFunctionCall); }
  std::optional<int> pollKey() override { return std::nullopt; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> texts;
  try {
    texts = readClubFile(bytes);
  } catch (const LeagueError& e) {
    check(e.number == kErrDamagedClubList, "a damaged list raised another error");
    return 0;
  }
  check(!texts.empty() && texts.size() <= kMaxClubs, "a list of the wrong length was taken");
  check(!clubListFault(texts), "a list that breaks the rules was taken");
  check(clubFileBytes(texts) == bytes, "a sound list written back differs");
  const ClubList list = clubListOf(texts);
  check(list.size() == texts.size(), "the list lost clubs");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    check(list[i].text == texts[i], "a club's text changed");
    check(list.findText(texts[i]) == i, "a club is not found by its text");
  }

  NoKeys keys;
  NoDisplay display;
  Console con(keys, display);
  con.clearScreen();
  showTeamList(con, list);
  check(con.screen().cursorRow() == 14 && con.screen().cursorColumn() == 1,
        "the list left the cursor elsewhere");
  for (int r = 14; r <= 25; ++r)
    check(con.screen().rowText(r).find_first_not_of(' ') == std::string::npos,
          "the list wrote below row 13");
  if (texts.size() > 26)
    for (int r = 1; r <= 13; ++r)
      check(con.screen().text(r, 1, 14) == std::string(14, ' '), "three columns left column 15");
  return 0;
}
