/*
 * Loads and saves the owner and player files through the session's tables and channels, with most
 * file contents built by the program's own formatting functions. A load fills the table from slot
 * 1 until it meets the terminator or, for owners, has 20 records, and returns the count. A load
 * that succeeds closes its channel, but one that fails can leave it open, so tests that go on
 * after an error close the channels first.
 */
#include "menu/master_files.h"

#include "support/dialogue.h"
#include "support/raised_number.h"

namespace league::testing {
namespace {

class MasterFiles : public DialogueTest {
 protected:
  std::string owners(int n, bool terminator) {
    OwnerTable t;
    for (int i = 1; i <= n; ++i)
      t[i] = OwnerRecord{static_cast<float>(i), "OWNER " + std::to_string(i), "555", "TEAM", 0};
    std::string bytes = ownerFileBytes(t, n);
    // ownerFileBytes puts the terminator last, so cutting off its length leaves complete records
    // and nothing after them.
    if (!terminator) bytes.resize(bytes.size() - kOwnerTerminatorLine.size());
    return bytes;
  }
  int errorOf(int (*load)(Session&)) {
    return raisedNumber([&] { load(session); });
  }
};

TEST_F(MasterFiles, NewYearFilesLoadAsNoRecords) {
  startEmptyLeague();
  // The load must clear slots left from earlier use, even when the file holds no records.
  session.owners[1].ownerName = "LEFT OVER";
  EXPECT_EQ(loadOwners(session), 0);
  EXPECT_EQ(session.owners[1], OwnerRecord{});
  EXPECT_EQ(loadPlayers(session), 0);
  EXPECT_FALSE(session.channels.isOpen(kOwnerMaster));
}

// With all 20 slots filled the load stops without looking for a terminator; the same file with 19
// owners runs past its end instead.
TEST_F(MasterFiles, TwentyOwnersWithoutATerminatorLoadCompletely) {
  dir.write("OWNERMAS", owners(20, false));
  EXPECT_EQ(loadOwners(session), 20);
  EXPECT_EQ(session.owners[20].ownerName, "OWNER 20");
}

TEST_F(MasterFiles, BrokenFilesRaiseTheirErrors) {
  struct Case {
    const char* name;
    std::string bytes;
    int error;
  };
  // The missing case has to come first, because every later case writes OWNERMAS and the file then
  // stays in the folder.
  std::vector<Case> cases = {
      {"missing", "", kErrFileNotFound},
      {"empty", "", kErrPastEndOfFile},
      {"19 owners and no terminator", owners(19, false), kErrPastEndOfFile},
      {"cut in the middle of a record", owners(3, false) + "4,\"X\"", kErrPastEndOfFile},
      {"end-of-file mark", owners(2, false) + "\x1a" + owners(3, true), kErrPastEndOfFile},
      {"garbage", "\x01\x02garbage\xff\r\n\"", kErrPastEndOfFile},
  };
  for (const Case& c : cases) {
    if (c.error != kErrFileNotFound) dir.write("OWNERMAS", c.bytes);
    EXPECT_EQ(errorOf(loadOwners), c.error) << c.name;
    // Without this, the next load could find its channel still open and raise that error instead
    // of the expected one.
    session.channels.closeAll();
  }
}

TEST_F(MasterFiles, ANumberFieldOfTextEndsTheLoadAsATerminator) {
  // X reads as the number 0, which marks the terminator, so the three owners after it are never
  // loaded.
  dir.write("OWNERMAS", owners(2, false) + "X,\"\",\"\",\"\",0\r\n" + owners(3, true));
  EXPECT_EQ(loadOwners(session), 2);
}

TEST_F(MasterFiles, PlayersJoinedOnOneLineReadTheSame) {
  PlayerTable t;
  t[1] = PlayerRecord{2, "P", "PITCHING STAFF", "ATLANTA BRAVES", 1, 2, 0, 0, 3, 4, 5};
  t[2] = PlayerRecord{1, "R", "SMITH, JOE", "BOSTON RED SOX", 0, 0, 0, 0, 0, 0, -2};
  std::string bytes = playerFileBytes(t, 2, Split::kEntry);
  std::string joined;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Each line end becomes a comma except the last in the file, so both players and the
    // terminator run together on a single line. The extra step of i skips the line feed.
    if (bytes.compare(i, 2, "\r\n") == 0 && i + 2 < bytes.size()) {
      joined += ',';
      ++i;
    } else {
      joined += bytes[i];
    }
  }
  dir.write("TMPLAYER", joined);
  EXPECT_EQ(loadPlayers(session), 2);
  EXPECT_EQ(session.players[1], t[1]);
  EXPECT_EQ(session.players[2], t[2]);
}

TEST_F(MasterFiles, SaveSkipsEmptySlotsAndEndsWithTheTerminator) {
  session.owners[1] = OwnerRecord{1, "A", "1", "X", 2.5f};
  // The empty slot leaves no gap in the file, and the owner after it keeps its own number 3.
  session.owners[2] = OwnerRecord{};
  session.owners[3] = OwnerRecord{3, "C", "3", "Z", -4};
  saveOwners(session, 3);
  EXPECT_EQ(dir.read("OWNERMAS"),
            "1,\"A\",\"1\",\"X\",2.5\r\n3,\"C\",\"3\",\"Z\",-4\r\n0,\"\",\"\",\"\",0\r\n");
}

TEST_F(MasterFiles, PlayerSaveUsesTheSplitItIsGiven) {
  session.players[1] = PlayerRecord{4, "R", "B", "T", 1, 2, 3, 4, 5, 6, 7};
  savePlayers(session, 1, Split::kUpdate);
  EXPECT_EQ(dir.read("TMPLAYER"),
            "4,\"R\",\"B\",\"T\"\r\n1,2,3,4\r\n5,6,7\r\n0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n");
}

TEST_F(MasterFiles, ASaveThatFailsHalfWayLeavesTheOldFileWhole) {
  const std::string old = owners(5, true);
  dir.write("OWNERMAS", old);
  for (int i = 1; i <= 20; ++i) session.owners[i] = OwnerRecord{float(i), "NEW", "", "", 0};
  // The full save needs 365 bytes, 351 for the records and 14 for the terminator, so even a budget
  // of 300 runs out before the end.
  for (std::size_t budget : {std::size_t{0}, std::size_t{1}, std::size_t{100}, std::size_t{300}}) {
    files.failWritesAfter(budget);
    try {
      saveOwners(session, 20);
      ADD_FAILURE() << "the save did not fail";
    } catch (const LeagueError& e) {
      EXPECT_EQ(e.number, kErrDiskFull);
    }
    // Closing the channel drops the unfinished rewrite, so the listing below must show the old
    // file alone.
    session.channels.closeAll();
    EXPECT_EQ(dir.read("OWNERMAS"), old) << budget;
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"OWNERMAS"}) << budget;
    files.clearFaults();
  }
  // With the faults cleared the same save goes through, so the failures left nothing behind that
  // blocks it.
  saveOwners(session, 20);
  EXPECT_EQ(loadOwners(session), 20);
}

TEST_F(MasterFiles, EntryLoadFindsTheFirstFreeSlotUpToTheLimit) {
  struct Case {
    int onFile;
    bool terminator;
    std::optional<int> firstFree;
  };
  // The result is the count plus one while there is room: 19 owners give slot 20. A full table
  // gives no slot, with or without a terminator.
  for (const Case& c : {Case{0, true, 1}, Case{5, true, 6}, Case{19, true, 20},
                        Case{20, true, std::nullopt}, Case{20, false, std::nullopt}}) {
    dir.write("OWNERMAS", owners(c.onFile, c.terminator));
    EXPECT_EQ(entryLoadOwners(session), c.firstFree) << c.onFile;
    EXPECT_FALSE(session.channels.isOpen(kOwnerMaster));
  }
}

TEST_F(MasterFiles, OpeningAnOpenChannelRaises55) {
  startEmptyLeague();
  // The channel is left open on purpose; the load must refuse it instead of reusing or reopening
  // it.
  session.channels.openForReading(kOwnerMaster);
  EXPECT_EQ(errorOf(loadOwners), kErrChannelOpen);
}

}  // namespace
}  // namespace league::testing
