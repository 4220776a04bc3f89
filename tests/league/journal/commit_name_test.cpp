#include "league/journal/commit_name.h"

#include <gtest/gtest.h>

namespace league {
namespace {

// Every kind of commit text the journal holds: made by its maker, it is the recorded text;
// read back, it is the same kind with the same date or commit number.
struct NameCase {
  CommitName made;
  const char* text;
  CommitKind kind;
  const char* date;
  std::int64_t target;
};

TEST(CommitNames, EachKindIsMadeAsRecordedAndReadBackTheSame) {
  const NameCase cases[] = {
      {CommitName::newYear(), "new year", CommitKind::kNewYear, "", 0},
      {CommitName::menuItem("owner entry"), "owner entry", CommitKind::kMenuItem, "", 0},
      {CommitName::statsRun(), "stats", CommitKind::kStats, "", 0},
      {CommitName::stats("JUNE 5"), "stats JUNE 5", CommitKind::kStats, "JUNE 5", 0},
      {CommitName::stats(""), "stats ", CommitKind::kStats, "", 0},
      {CommitName::undo(41), "undo 41", CommitKind::kUndo, "", 41},
      {CommitName::restore(12), "restore 12", CommitKind::kRestore, "", 12},
      {CommitName::changedOutside(), "changed outside the program", CommitKind::kChangedOutside, "",
       0},
      {CommitName::clubList("today"), "teams today", CommitKind::kClubList, "", 0},
      {CommitName::clubList("1990"), "teams 1990", CommitKind::kClubList, "", 0},
      {CommitName::clubList("own list"), "teams own list", CommitKind::kClubList, "", 0},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.made.text(), c.text);
    const CommitName read = CommitName::read(c.text);
    EXPECT_EQ(read, c.made);
    EXPECT_EQ(read.kind(), c.kind);
    EXPECT_EQ(read.date(), c.date);
    EXPECT_EQ(read.target(), c.target);
  }
}

// A text that only looks like a kind is a menu item's, kept as it was recorded.
TEST(CommitNames, ATextOfNoKindReadsAsAMenuItemUnchanged) {
  for (const char* text :
       {"undo", "undo 4x", "restore ", "statsJUNE", "new year 2", "", "teams", "teams later"}) {
    SCOPED_TRACE(text);
    const CommitName read = CommitName::read(text);
    EXPECT_EQ(read.kind(), CommitKind::kMenuItem);
    EXPECT_EQ(read.text(), text);
  }
}

}  // namespace
}  // namespace league
