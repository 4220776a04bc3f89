// The account of a commit: what it changed in the league's records, read from the files
// before and after it.
#include "export/commit_account.h"

#include <gtest/gtest.h>

#include "export/season_fixture.h"
#include "reports/fixture_league.h"

namespace league::testing {
namespace {

// The third field is the same for all owners made here, so a difference between two of them comes
// from the number, names or points.
OwnerRecord anOwner(float team, std::string name, std::string teamName, float points = 0) {
  return {team, std::move(name), "555-0100", std::move(teamName), points};
}

// The owners before each commit in the table. The expected point differences count from these
// totals, so changing 100, 50 or 7 changes the texts below.
const std::vector<OwnerRecord> kOwners = {anOwner(1, "ABLE", "ACES", 100),
                                          anOwner(2, "BAKER", "BEARS", 50),
                                          anOwner(3, "CHASE", "COMETS", 7)};
// The roster before each commit. The cases pick entries by index, so the order matters, and the
// last two share owner 2 and club on purpose, to make matching an entry before and after harder.
const std::vector<PlayerRecord> kRoster = {
    player(1, "P", "PITCHING STAFF", "ATLANTA BRAVES", {0, 4, 0, 0, 3, 9, 40}),
    player(3, "R", "JONES", "BOSTON RED SOX", {1, 2, 3, 1, 0, 4, 31}),
    player(2, "R", "SMITH", "CHICAGO CUBS", {0, 1, 0, 0, 0, 4, 1}),
    player(2, "I", "WHITE", "CHICAGO CUBS", {2, 3, 1, 0, 0, 5, 25}),
};

// Holds just the two master files; a test that needs the day's statistics adds TMSTATS.TMP itself.
FolderState files(const std::vector<OwnerRecord>& owners, const std::vector<PlayerRecord>& roster) {
  return {{"OWNERMAS", ownersFile(owners)}, {"TMPLAYER", playersFile(roster)}};
}

// Reduces the account to its texts in order. With movesOnly set it keeps the lines flagged
// rosterMove, which lets a test count them.
std::vector<std::string> texts(const std::vector<AccountLine>& lines, bool movesOnly = false) {
  std::vector<std::string> out;
  for (const AccountLine& l : lines)
    if (!movesOnly || l.rosterMove) out.push_back(l.text);
  return out;
}

// One commit: its description, the records it leaves and the account expected. The records before
// it are kOwners and kRoster in each case.
struct Case {
  const char* name;
  std::string what;
  std::vector<OwnerRecord> ownersAfter;
  std::vector<PlayerRecord> rosterAfter;
  std::vector<std::string> expected;
  std::size_t moves;  // how many of them move a roster entry
};

// Replaces one owner in a copy, so kOwners stays as it is for the other cases. The index is not
// checked and must be below the size.
std::vector<OwnerRecord> ownersWith(std::size_t i, OwnerRecord o) {
  std::vector<OwnerRecord> v = kOwners;
  v[i] = std::move(o);
  return v;
}
std::vector<PlayerRecord> rosterWith(std::size_t i, PlayerRecord p) {
  std::vector<PlayerRecord> v = kRoster;
  v[i] = std::move(p);
  return v;
}
// Inserts before position at, moving later entries back by one; at equal to the roster's size
// appends. The cast is there because iterator offsets are signed.
std::vector<PlayerRecord> rosterPlus(std::size_t at, PlayerRecord p) {
  std::vector<PlayerRecord> v = kRoster;
  v.insert(v.begin() + static_cast<long>(at), std::move(p));
  return v;
}

class CommitAccounts : public ::testing::TestWithParam<Case> {};

// Compares the whole list of texts, so a missing, extra or reordered line fails, then checks how
// many of those lines are roster moves.
TEST_P(CommitAccounts, SayWhatChanged) {
  const Case& c = GetParam();
  std::vector<AccountLine> lines =
      commitAccount(c.what, files(kOwners, kRoster), files(c.ownersAfter, c.rosterAfter));
  EXPECT_EQ(texts(lines), c.expected);
  EXPECT_EQ(texts(lines, true).size(), c.moves);
}

// The names become test name suffixes, so they must be unique and hold letters, digits or
// underscores. A change of statistics alone is no roster move: undoing the day takes owner 1 from
// 100 to 60, hence -40, and clears the totals of one entry, with 0 moves expected. Undoing an
// entry gives two lines, of which one is a move.
INSTANTIATE_TEST_SUITE_P(
    Commits, CommitAccounts,
    ::testing::Values(
        Case{"GivenToAnotherOwner", "player update", kOwners,
             rosterWith(2, player(5, "R", "SMITH", "CHICAGO CUBS", {0, 1, 0, 0, 0, 4, 1})),
             {"SMITH (CHICAGO CUBS): owner 2 \u2192 5"}, 1},
        Case{"CodeChangedToI", "player update", kOwners,
             rosterWith(1, player(3, "I", "JONES", "BOSTON RED SOX", {1, 2, 3, 1, 0, 4, 31})),
             {"JONES (BOSTON RED SOX): code R \u2192 I"}, 1},
        // Two entries of the same club and owner: the one whose name changed is told apart.
        Case{"NameAndClubChanged", "player update", kOwners,
             rosterWith(3, player(2, "I", "WHYTE", "DETROIT TIGERS", {2, 3, 1, 0, 0, 5, 25})),
             {"WHITE (CHICAGO CUBS): name WHITE \u2192 WHYTE, club CHICAGO CUBS \u2192 DETROIT "
              "TIGERS"},
             1},
        Case{"ANewEntry", "player entry", kOwners,
             rosterPlus(1, player(3, "R", "ADAMS", "BOSTON RED SOX", {})),
             {"ADAMS (BOSTON RED SOX) added for owner 3, code R"}, 1},
        Case{"TeamNameChanged", "owner update", ownersWith(0, anOwner(1, "ABLE", "ACES HIGH", 100)),
             kRoster, {"ABLE: team name ACES \u2192 ACES HIGH"}, 0},
        Case{"ANewOwner", "owner entry",
             [] {
               // A lambda called on the spot builds this list, since ownersWith can replace an
               // owner but not add one.
               auto v = kOwners;
               v.push_back(anOwner(4, "DAWES", "DODGERS"));
               return v;
             }(),
             kRoster, {"DAWES (DODGERS) added as owner 4"}, 0},
        Case{"NewYear", "new year", {}, {}, {"new year: 3 owners and 4 entries put aside"}, 0},
        Case{"ByHand", "changed outside the program",
             ownersWith(1, anOwner(2, "BAKER", "BEARS", 55)), kRoster,
             {"changed outside the program: OWNERMAS, 1 owner changed"}, 0},
        Case{"AnUndoOfAnEntry", "undo 12", kOwners, {kRoster[0], kRoster[1], kRoster[2]},
             {"undo 12", "WHITE (CHICAGO CUBS), owner 2, taken away"}, 1},
        Case{"AnUndoOfADay", "undo 9",
             {anOwner(1, "ABLE", "ACES", 60), anOwner(2, "BAKER", "BEARS", 50),
              anOwner(3, "CHASE", "COMETS", 7)},
             rosterWith(0, player(1, "P", "PITCHING STAFF", "ATLANTA BRAVES", {0, 0, 0, 0, 0, 0, 0})),
             {"undo 9: owners' points -40, season totals of 1 entry changed"}, 0},
        Case{"NothingChanged", "daily report", kOwners, kRoster, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The owners gain 1500 and 23, which the account sums to +1,523. The entries are counted from
// TMSTATS.TMP, and 187 copies of the same entry must count as 187, not be merged.
TEST(CommitAccount, AStatsDayCountsItsEntriesAndTheOwnersPoints) {
  FolderState before = files(kOwners, kRoster);
  std::vector<OwnerRecord> owners = kOwners;
  owners[0].seasonPoints += 1500;
  owners[2].seasonPoints += 23;
  FolderState after = files(owners, kRoster);
  std::string entries;
  for (int i = 0; i < 187; ++i) entries += entryLines(kRoster[1]);
  after["TMSTATS.TMP"] = entries;
  EXPECT_EQ(texts(commitAccount("stats JULY 4", before, after)),
            std::vector<std::string>{"stats JULY 4: 187 entries, owners' points +1,523"});
}

TEST(CommitAccount, AFileThatCannotBeReadIsSaidToBeSo) {
  FolderState before = files(kOwners, kRoster);
  FolderState after = before;
  // The text ends inside a quoted field. The account must still return a line, naming the file
  // once as changed and once as unreadable, instead of letting the error out.
  after["TMPLAYER"] = "1,\"P\",\"CUT";
  EXPECT_EQ(
      texts(commitAccount("changed outside the program", before, after)),
      std::vector<std::string>{"changed outside the program: TMPLAYER, TMPLAYER cannot be read"});
  // A league that did not exist yet has nothing to compare: every owner is new.
  EXPECT_EQ(texts(commitAccount("owner entry", {}, files({kOwners[0]}, {}))),
            std::vector<std::string>{"ABLE (ACES) added as owner 1"});
}

// The second argument asks for a plus sign before a positive number; zero gets no sign even then.
// The values chosen are exact in a float, so the digits expected do not depend on rounding.
TEST(CommitAccount, NumbersAreGroupedByThousands) {
  EXPECT_EQ(groupedNumber(1523, true), "+1,523");
  EXPECT_EQ(groupedNumber(-1234567), "-1,234,567");
  EXPECT_EQ(groupedNumber(999), "999");
  EXPECT_EQ(groupedNumber(0, true), "0");
  EXPECT_EQ(groupedNumber(12345.5f), "12,345.5");
}

}  // namespace
}  // namespace league::testing
