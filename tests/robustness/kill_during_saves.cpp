// The real program killed with SIGKILL at random moments of its saves, many times over: the
// owner entry's save, the player entry's sorted save, the end of a stats-entry run (which
// replaces OWNERMAS, TMPLAYER and DAILYTOT.TMP) and the new year (which keeps copies of the
// old season and empties both master files).
//
// Each round starts the program on the league as it was, types its way to the question whose
// answer starts the save, types the answer and kills the program after a delay drawn from a
// fixed seed over the time from that key until the save is over (measured once beforehand),
// and a little past it. Afterwards every file is byte for byte either as it was before the
// key or as the complete save left it, once the next start-up has rolled a recorded save
// forward, all files together, and the master files load. The next round's start must
// have removed the temporaries a killed save left. A kill that finds a temporary in the folder,
// or files of the old and the new state side by side, landed in the middle of the save; each
// case must see some.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "league/journal/folder_recovery.h"
#include "robustness/league_fixtures.h"
#include "robustness/program_under_pty.h"
#include "robustness/save_cases.h"
#include "support/temp_dir.h"

namespace league::robustness {
namespace {

// Rounds per case, and the time one case may take in all; the kills are what count, the time
// bound keeps slow (sanitizer) builds within reason.
constexpr int kRounds = 150;
constexpr auto kBudget = std::chrono::seconds(15);
constexpr int kFewestRounds = 15;

std::string names(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& n : list) out += (out.empty() ? "" : ", ") + n;
  return out;
}

class KillDuringSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(KillDuringSave, EveryFileIsTheOldOrTheNewOne) {
  const SaveCase& c = GetParam();
  TempDir dir;
  const std::string& folder = dir.path();
  restore(folder, c.before);

  // Starts the program and brings it to the question; the start must have cleared away every
  // temporary an earlier kill left. Returns the files as they stand then.
  auto bringToQuestion = [&](ProgramUnderPty& league) {
    EXPECT_TRUE(league.waitFor("PRESS ANY KEY TO CONTINUE")) << league.describe();
    EXPECT_EQ(names(temporaries(folder)), "") << "left by the last kill, still there after a start";
    league.type("\r");
    league.type(c.keys);
    EXPECT_TRUE(league.waitFor(c.readyText)) << league.describe();
    return leagueFiles(snapshot(folder));
  };

  // One round without a kill: the new files, and how long the save takes from the key on.
  Snapshot after;
  Clock::duration window;
  {
    ProgramUnderPty league(programPath(), folder);
    bringToQuestion(league);
    const auto start = Clock::now();
    league.type(c.finalKey);
    ASSERT_TRUE(league.waitFor(c.doneText)) << league.describe();
    window = Clock::now() - start;
    after = leagueFiles(snapshot(folder));
    ASSERT_EQ(names(temporaries(folder)), "");
    ASSERT_EQ(loadFailure(folder), "");
  }
  restore(folder, c.before);

  std::mt19937_64 random(0x5eed0000u + static_cast<unsigned>(std::string(c.name).size()));
  // A fifth past the measured end as well, for kills that land once the menu is back.
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(window * 6 / 5);
  std::uniform_int_distribution<long long> delay(0, span.count());

  int rounds = 0, untouched = 0, midSave = 0, afterCommitPoint = 0, complete = 0;
  const auto deadline = Clock::now() + kBudget;
  while (rounds < kRounds && Clock::now() < deadline && !HasFailure()) {
    ProgramUnderPty league(programPath(), folder);
    const Snapshot old = bringToQuestion(league);
    if (HasFailure()) break;
    const auto start = Clock::now();
    league.type(c.finalKey);
    league.readUntil(start + std::chrono::microseconds(delay(random)));
    league.signal(SIGKILL);
    ASSERT_EQ(league.waitForExit(), 128 + SIGKILL);
    ++rounds;

    // What the kill left, before the next start-up finishes or undoes it.
    const std::vector<std::string> leftovers = temporaries(folder);
    const Snapshot killed = leagueFiles(snapshot(folder));
    bool mixed = false;
    for (const auto& [name, bytes] : after) {
      auto found = killed.find(name);
      const bool wasOld = old.contains(name)
                              ? found != killed.end() && found->second == old.at(name)
                              : found == killed.end();
      mixed |= !wasOld;
    }
    recoverFolder(folder);
    const Snapshot now = leagueFiles(snapshot(folder));
    int asBefore = 0, asAfter = 0;
    for (const auto& [name, bytes] : after) {
      auto found = now.find(name);
      const bool wasOld = old.contains(name) ? found != now.end() && found->second == old.at(name)
                                             : found == now.end();
      const bool isNew = found != now.end() && found->second == bytes;
      EXPECT_TRUE(wasOld || isNew) << name << " is neither the old nor the new file after kill "
                                   << rounds << (found == now.end() ? " (it is missing)" : "");
      // A file the save leaves unchanged counts as neither; the new year's copies are kept
      // before its commit, so only the data files are judged together.
      if (old.contains(name) && old.at(name) == bytes) continue;
      if (!isJournalledFile(name)) continue;
      asBefore += wasOld;
      asAfter += isNew && !wasOld;
    }
    EXPECT_EQ(loadFailure(folder), "") << "after kill " << rounds;
    // After the start-up the folder is wholly the old or wholly the new league.
    EXPECT_FALSE(asBefore > 0 && asAfter > 0)
        << "old and new files side by side after kill " << rounds << " and a start-up";
    if (!leftovers.empty() || (mixed && asAfter > 0)) {
      ++midSave;
      afterCommitPoint += !leftovers.empty() ? 0 : 1;
    } else if (asAfter > 0) {
      ++complete;
    } else {
      ++untouched;
    }
    restore(folder, c.before);
  }
  {
    // The last kill's leftovers go at the next start too.
    ProgramUnderPty league(programPath(), folder);
    EXPECT_TRUE(league.waitFor("PRESS ANY KEY TO CONTINUE")) << league.describe();
    EXPECT_EQ(names(temporaries(folder)), "");
  }

  std::printf(
      "%s: %d kills over %lld us from the key: %d before the save, %d mid-save (%d of "
      "them after the commit point, finished by the start-up), %d after it\n",
      c.name, rounds, static_cast<long long>(span.count()), untouched, midSave, afterCommitPoint,
      complete);
  RecordProperty("kills", rounds);
  RecordProperty("midSave", midSave);
  EXPECT_GE(rounds, kFewestRounds) << "too few kills within the time allowed";
  EXPECT_GT(midSave, 0) << "no kill landed in the middle of the save";
}

INSTANTIATE_TEST_SUITE_P(Saves, KillDuringSave, ::testing::ValuesIn(saveCases()),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace league::robustness
