/*
 * Puts faults into file calls and checks what is left in a real temporary folder. A fault-making
 * store is laid over the POSIX store on that folder. A test arms a fault, drives calls or writers
 * through it and compares the error number raised with the one expected. The results are then read
 * through the folder helper, which does not pass through the faulty store, so an armed fault
 * cannot disturb the check. Rewritten files must stay old until commit, while appended text stays
 * as soon as its write succeeds.
 */
#include "support/faulty_file_store.h"

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "console/league_error.h"
#include "gtest/gtest.h"
#include "league/posix_file_store.h"
#include "support/raised_number.h"
#include "support/temp_dir.h"

namespace league {
namespace {

using Names = std::vector<std::string>;

class FaultyFileStoreTest : public ::testing::Test {
 protected:
  // The order of these members matters: the disk store is built from the folder's path and the
  // faulty store from the disk store, and they are destroyed in reverse.
  TempDir dir;
  PosixFileStore disk{dir.path()};
  FaultyFileStore faulty{disk};
};

TEST_F(FaultyFileStoreTest, DiskFullRewriteRaises61AndTheOldFileStaysWhole) {
  dir.write("OWNERMAS", "the old owners");
  faulty.failWritesAfter(10);
  auto writer = faulty.rewrite("OWNERMAS");
  writer->write("0123");
  // The first write used 4 of the 10 bytes, so 6 of these 12 still fit before the error is raised.
  EXPECT_EQ(raisedNumber([&] { writer->write("456789abcdef"); }), kErrDiskFull);
  EXPECT_EQ(faulty.bytesWritten(), 10u);  // the part that fits went on to the file
  EXPECT_EQ(dir.read("OWNERMAS"), "the old owners");
  EXPECT_EQ(dir.listing(), Names{"OWNERMAS"});
  // A failed write finishes the writer: a later commit raises 100 plus the errno value EBADF and
  // must not put the cut file in place.
  EXPECT_EQ(raisedNumber([&] { writer->commit(); }), 100 + EBADF);
  EXPECT_EQ(dir.read("OWNERMAS"), "the old owners");
}

TEST_F(FaultyFileStoreTest, DiskFullAppendKeepsOnlyWholeWritesOverAllWriters) {
  faulty.failWritesAfter(10);
  auto first = faulty.append("A");
  first->write("123456");
  first->commit();
  auto second = faulty.append("B");
  // A has used 6 bytes, leaving 4 for a write of 6. An append that does not fit leaves none of its
  // bytes, so B exists but is empty.
  EXPECT_EQ(raisedNumber([&] { second->write("abcdef"); }), kErrDiskFull);
  EXPECT_EQ(dir.read("A"), "123456");
  EXPECT_EQ(dir.read("B"), "");
  // The disk stays full for every writer.
  auto third = faulty.append("A");
  // One byte is refused although B kept nothing of the 4 bytes that were left.
  EXPECT_EQ(raisedNumber([&] { third->write("x"); }), kErrDiskFull);
  EXPECT_EQ(dir.read("A"), "123456");
  // A write that just fits is no error; nothing more fits after it.
  faulty.failWritesAfter(3);
  // The new limit counts from here. If the bytes written earlier counted against it, these 3 would
  // not fit.
  auto fourth = faulty.append("C");
  fourth->write("xyz");
  // An empty write needs no room, so it passes with 0 bytes left.
  fourth->write("");
  fourth->commit();
  EXPECT_EQ(dir.read("C"), "xyz");
}

TEST_F(FaultyFileStoreTest, WriteProtectedRefusesOpeningForWritingWith70) {
  dir.write("OWNERMAS", "old");
  faulty.setWriteProtected(true);
  // The refusal comes at opening, before there is a writer, so a caller learns of it before
  // producing any data.
  EXPECT_EQ(raisedNumber([&] { faulty.rewrite("OWNERMAS"); }), kErrWriteProtected);
  EXPECT_EQ(raisedNumber([&] { faulty.append("DAILYTOT.TMP"); }), kErrWriteProtected);
  EXPECT_EQ(faulty.readAll("OWNERMAS"), "old");
  EXPECT_TRUE(faulty.exists("OWNERMAS"));
  EXPECT_EQ(dir.listing(), Names{"OWNERMAS"});
  faulty.clearFaults();
  // Committing without a write leaves an empty file, which also shows that the protection is gone.
  faulty.rewrite("OWNERMAS")->commit();
  EXPECT_EQ(dir.read("OWNERMAS"), "");
}

TEST_F(FaultyFileStoreTest, NotReadyFailsEveryCallWith71) {
  dir.write("OWNERMAS", "old");
  // Opened before the fault is set, because opening would fail afterwards and the write of an open
  // writer could not be tried.
  auto open = faulty.rewrite("OWNERMAS");
  open->write("new");
  faulty.setNotReady(true);
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"readAll", [&] { faulty.readAll("OWNERMAS"); }},
      {"exists", [&] { faulty.exists("OWNERMAS"); }},
      {"rewrite", [&] { faulty.rewrite("TMPLAYER"); }},
      {"append", [&] { faulty.append("TMPLAYER"); }},
      {"write of an open writer", [&] { open->write("more"); }},
  };
  for (const auto& [name, call] : calls) {
    EXPECT_EQ(raisedNumber(call), kErrDiskNotReady) << name;
  }
  // The text written before the fault was not committed, so the old file stands, with nothing
  // beside it even though the writer still exists.
  EXPECT_EQ(dir.read("OWNERMAS"), "old");
  EXPECT_EQ(dir.listing(), Names{"OWNERMAS"});
}

TEST_F(FaultyFileStoreTest, CountsEveryIoCall) {
  struct Case {
    const char* name;
    std::function<void(FileStore&)> operation;
    int calls;
  };
  dir.write("OWNERMAS", "old");
  // Opening, each write, finish and commit count as one call each, and exists counts as none. The
  // numbers given to failCall in the tests below depend on this.
  const std::vector<Case> cases = {
      {"readAll", [](FileStore& s) { s.readAll("OWNERMAS"); }, 1},
      {"exists", [](FileStore& s) { s.exists("OWNERMAS"); }, 0},
      {"rewrite, two writes, commit",
       [](FileStore& s) {
         auto w = s.rewrite("OWNERMAS");
         w->write("a");
         w->write("b");
         w->commit();
       },
       4},
      {"append, write, finish, commit",
       [](FileStore& s) {
         auto w = s.append("LOG");
         w->write("a");
         w->finish();
         w->commit();
       },
       4},
  };
  for (const Case& c : cases) {
    // A new store for each case starts its count at 0.
    FaultyFileStore counting(disk);
    c.operation(counting);
    EXPECT_EQ(counting.calls(), c.calls) << c.name;
  }
}

TEST_F(FaultyFileStoreTest, FailedCallFailsOnceAndTheNextCallsGoThrough) {
  dir.write("OWNERMAS", "old");
  faulty.readAll("OWNERMAS");
  // One call is already behind, so the fault falls on the third call overall: the next read passes
  // and the one after it fails.
  faulty.failCall(2, kErrDiskNotReady);  // counted from now
  EXPECT_EQ(faulty.readAll("OWNERMAS"), "old");
  EXPECT_EQ(raisedNumber([&] { faulty.readAll("OWNERMAS"); }), kErrDiskNotReady);
  EXPECT_EQ(faulty.readAll("OWNERMAS"), "old");
  // The failed call is counted too: one read before arming and three after it.
  EXPECT_EQ(faulty.calls(), 4);
}

// Saves the owner and player files the way a save of both master files does: both are written
// and finished first, then put in place one after the other.
void saveBoth(FileStore& store) {
  // Counted calls: 1 and 2 open, 3 to 5 write, 6 and 7 finish, 8 commits the owners and 9 the
  // players. Finishing both before the first commit means a full disk shows up while both old
  // files are still in place.
  auto owners = store.rewrite("OWNERMAS");
  auto players = store.rewrite("TMPLAYER");
  owners->write("new owners, ");
  owners->write("second record");
  players->write("new players");
  owners->finish();
  players->finish();
  owners->commit();
  players->commit();
}

TEST_F(FaultyFileStoreTest, FailingEachCallOfASaveInTurnLosesNothing) {
  const std::string oldOwners = "old owners";
  const std::string oldPlayers = "old players";
  const std::string newOwners = "new owners, second record";
  const std::string newPlayers = "new players";
  auto reset = [&] {
    dir.write("OWNERMAS", oldOwners);
    dir.write("TMPLAYER", oldPlayers);
  };

  reset();
  // A run without faults gives the number of calls, so the loop below can fail every one of them.
  FaultyFileStore clean(disk);
  saveBoth(clean);
  const int cleanCalls = clean.calls();
  ASSERT_EQ(cleanCalls, 9);

  for (int number : {kErrDiskFull, kErrDiskNotReady}) {
    for (int n = 1; n <= cleanCalls; ++n) {
      SCOPED_TRACE("error " + std::to_string(number) + " on call " + std::to_string(n));
      reset();
      FaultyFileStore failing(disk);
      failing.failCall(n, number);
      EXPECT_EQ(raisedNumber([&] { saveBoth(failing); }), number);
      auto owners = dir.read("OWNERMAS");
      auto players = dir.read("TMPLAYER");
      // Each file is whole, old or new, and the players are replaced only after the owners.
      EXPECT_TRUE(owners == oldOwners || owners == newOwners) << *owners;
      EXPECT_EQ(players, oldPlayers);
      // The owners are new only when call 9 fails, after their commit at call 8 went through.
      // Until then both files are old.
      EXPECT_EQ(owners == newOwners, n == cleanCalls);
      EXPECT_EQ(dir.listing(), (Names{"OWNERMAS", "TMPLAYER"}));
    }
  }

  reset();
  // A fault one call past the end does not come up, so the save completes. This confirms that the
  // loop reached the last call.
  FaultyFileStore late(disk);
  late.failCall(cleanCalls + 1, kErrDiskFull);
  saveBoth(late);
  EXPECT_EQ(dir.read("OWNERMAS"), newOwners);
  EXPECT_EQ(dir.read("TMPLAYER"), newPlayers);
}

TEST_F(FaultyFileStoreTest, FailedAppendKeepsEveryWholeWriteBeforeIt) {
  const std::vector<std::string> lines = {"day 1\n", "day 2\n", "day 3\n"};
  // open, three writes, commit
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("call " + std::to_string(n));
    dir.write("DAILYTOT.TMP", "old\n");
    FaultyFileStore failing(disk);
    failing.failCall(n, kErrDiskFull);
    EXPECT_EQ(raisedNumber([&] {
                auto writer = failing.append("DAILYTOT.TMP");
                for (const auto& line : lines) writer->write(line);
                writer->commit();
              }),
              kErrDiskFull);
    std::string expected = "old\n";
    // Call 1 opens and calls 2 to 4 write, so n - 2 lines went in before the fault. For n = 1 that
    // is -1 and the loop adds nothing; for n = 4 it is 2. A failed commit, n = 5, keeps all 3
    // lines.
    for (int i = 0; i < std::min(n - 2, 3); ++i) expected += lines[static_cast<size_t>(i)];
    EXPECT_EQ(dir.read("DAILYTOT.TMP"), expected);
  }
}

}  // namespace
}  // namespace league
