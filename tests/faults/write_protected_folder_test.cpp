// A league in a folder its user cannot write: the owners can still be looked at and printed,
// and every function that saves shows the write-protected screen, then the main menu, and
// leaves every file as it was. Root writes into any folder, so the test runs as a user who is
// not root, in a child process.
#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "gtest/gtest.h"
#include "league/posix_file_store.h"
#include "reports/fixture_league.h"
#include "support/child_process.h"
#include "support/fake_printer.h"
#include "support/screen_rows.h"
#include "support/scripted_keys.h"
#include "support/temp_dir.h"
#include "support/test_session.h"

namespace league::testing {
namespace {

// Types the script; at the first error screen notes row 10, presses a key and, at the main
// menu, ends the program with item 9.
class Operator : public KeySource {
 public:
  explicit Operator(std::string_view script) : script_(script) {}
  void watch(const Screen& screen) { screen_ = &screen; }

  int waitKey() override {
    if (!errorRow10) {
      for (int r : {13, 14})
        if (screen_->text(r, 10, 25) == "PRESS ANY KEY TO CONTINUE") {
          errorRow10 = trimmedRow(*screen_, 10);
          ending_ = ScriptedKeys(" ");
          return ending_.waitKey();
        }
      return script_.waitKey();
    }
    if (!menuAfterError) {
      menuAfterError = trimmedRow(*screen_, 2) == "          MAIN MENU";
      if (!menuAfterError) throw KeysExhausted();
      ending_ = ScriptedKeys("9\r");
    }
    return ending_.waitKey();
  }
  std::optional<int> pollKey() override { return errorRow10 ? std::nullopt : script_.pollKey(); }

  std::optional<std::string> errorRow10;
  bool menuAfterError = false;

 private:
  const Screen* screen_ = nullptr;
  ScriptedKeys script_;
  ScriptedKeys ending_;
};

struct Save {
  const char* name;
  const char* script;
};

const Save kSaves[] = {
    {"NewYear", "1\rY\r"},
    {"OwnerEntry", "2\rNEW OWNER\r555-9999\rNEW TEAM\rN\r"},
    {"PlayerEntry", "3\r1\rR\rNEW PLAYER\r5\rN\r"},
    {"OwnerUpdate", "4\r1\r1\rNEW NAME\r4\r"},
    {"PlayerUpdate", "5\r\r5\rN\r"},
    {"StatsEntryRun", "6\rJUNE 15\r"},
};

TEST(WriteProtectedFolder, LooksAndPrintsButEverySaveShowsTheWriteProtectedScreen) {
  TempDir dir;
  const FixtureLeague league = fixtureLeague();
  league.write(dir);
  dir.write("TMSTATS.TMP", fixtureStatsFile());
  dir.write("DAILYTOT.TMP", fixtureDailyTotalsFile());
  std::map<std::string, std::optional<std::string>> before;
  for (const std::string& name : dir.listing()) before[name] = dir.read(name);

  ChildEnd end = runInChild(
      [&] {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        PosixFileStore store(dir.path());
        {
          // The telephone list on the screen, the owner totals on paper.
          TestSession<Operator> test(store, "8\r\r7\r4\r9\r9\r");
          Operator& keys = test.keys;
          keys.watch(test.console.screen());
          runMainMenu(test.session);
          EXPECT_FALSE(keys.errorRow10) << *keys.errorRow10;
          EXPECT_NE(test.printerPort.bytes.find("OWNER"), std::string::npos);
        }
        for (const Save& save : kSaves) {
          SCOPED_TRACE(save.name);
          TestSession<Operator> test(store, save.script);
          Operator& keys = test.keys;
          keys.watch(test.console.screen());
          try {
            runMainMenu(test.session);
          } catch (const KeysExhausted&) {
            ADD_FAILURE() << "the dialogue did not end at the main menu";
          }
          EXPECT_EQ(keys.errorRow10, "         DISK IS WRITE PROTECTED");
          EXPECT_TRUE(keys.menuAfterError);
        }
        ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
      },
      {.asUser = true, .handOver = {dir.path()}});
  EXPECT_TRUE(end.passed()) << end.describe();
  std::map<std::string, std::optional<std::string>> after;
  for (const std::string& name : dir.listing()) after[name] = dir.read(name);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace league::testing
