// Something other than a plain file in a data file's place, met by the menu functions that
// read or write that file: a FIFO (which would make a careless open wait for ever), a device,
// a folder, a symbolic link to a file elsewhere, a file larger than any league's. Each time the
// operator sees the general error screen with its own number at once, a key brings the main
// menu back, and what stands in the file's place is exactly as it was, the file a link points
// to included.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "gtest/gtest.h"
#include "league/club_file.h"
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

const std::string kErrorRow = "              ERROR NUMBER IS : 140";

// Types the script; at the first error screen notes row 10 and the time, presses a key, and
// ends the program at the main menu with item 9.
class Operator : public KeySource {
 public:
  explicit Operator(std::string_view script) : script_(script) {}
  void watch(const Screen& screen) { screen_ = &screen; }

  int waitKey() override {
    // The general error screen's three rows end at row 12, its key prompt is row 13.
    if (!errorRow10 && screen_->text(13, 10, 25) == "PRESS ANY KEY TO CONTINUE") {
      errorRow10 = trimmedRow(*screen_, 10);
      errorShownAt = std::chrono::steady_clock::now();
      ending_ = ScriptedKeys(" ");
      return ending_.waitKey();
    }
    if (errorRow10 && !menuAfterError) {
      menuAfterError = trimmedRow(*screen_, 2) == "          MAIN MENU";
      if (!menuAfterError) throw KeysExhausted();
      ending_ = ScriptedKeys("9\r");
    }
    return errorRow10 ? ending_.waitKey() : script_.waitKey();
  }
  std::optional<int> pollKey() override { return errorRow10 ? std::nullopt : script_.pollKey(); }

  std::optional<std::string> errorRow10;
  std::chrono::steady_clock::time_point errorShownAt;
  bool menuAfterError = false;

 private:
  const Screen* screen_ = nullptr;
  ScriptedKeys script_;
  ScriptedKeys ending_;
};

struct Use {
  const char* name;
  const char* file;
  const char* script;  // from the main menu
};

const Use kUses[] = {
    {"TelephoneList", "OWNERMAS", "8\r"},
    {"OwnerEntry", "OWNERMAS", "2\rNEW OWNER\r555-9999\rNEW TEAM\rN\r"},
    {"PlayerEntry", "TMPLAYER", "3\r1\rR\rNEW PLAYER\r5\rN\r"},
    {"StatsEntryRun", "TMSTATS.TMP", "6\rJUNE 15\r\r4\r1\r2\r1\r0\rN\r"},
    {"DailyReport", "DAILYTOT.TMP", "7\r7\r"},
    {"PlayerEntryClubList", "CLUBLIST", "3\r1\rR\rNEW PLAYER\r5\rN\r"},
};

enum class Kind { kFifo, kDevice, kFolder, kLinkOutside, kTooLarge };
const Kind kKinds[] = {Kind::kFifo, Kind::kDevice, Kind::kFolder, Kind::kLinkOutside,
                       Kind::kTooLarge};

const char* kindName(Kind k) {
  switch (k) {
    case Kind::kFifo:
      return "Fifo";
    case Kind::kDevice:
      return "Device";
    case Kind::kFolder:
      return "Folder";
    case Kind::kLinkOutside:
      return "LinkToAFileOutside";
    case Kind::kTooLarge:
      return "LargerThanAnyLeague";
  }
  return "";
}

struct Case {
  const Use* use;
  Kind kind;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.use->name << " / " << kindName(c.kind);
}

std::vector<Case> cases() {
  std::vector<Case> all;
  for (const Use& use : kUses)
    for (Kind kind : kKinds) all.push_back({&use, kind});
  return all;
}

// Everything about what stands at a path that a write or a replacement would change.
std::string describe(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "(nothing)";
  std::string out = std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
                    std::to_string(st.st_size) + " " + std::to_string(st.st_rdev);
  char target[4096];
  ssize_t n = ::readlink(path.c_str(), target, sizeof target);
  if (n > 0) out += " -> " + std::string(target, static_cast<size_t>(n));
  return out;
}

class HostileFolderDialogue : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const FixtureLeague league = fixtureLeague();
    league.write(dir);
    dir.write("TMSTATS.TMP", fixtureStatsFile());
    dir.write("DAILYTOT.TMP", fixtureDailyTotalsFile());
    // The club list is a league's own: given one here where it is the file under test.
    if (std::string(GetParam().use->file) == kClubFile.name)
      dir.write(kClubFile.name, clubFileBytes(todaysClubs()));
    const std::string place = dir.file(GetParam().use->file);
    ASSERT_EQ(::unlink(place.c_str()), 0);
    switch (GetParam().kind) {
      case Kind::kFifo:
        ASSERT_EQ(::mkfifo(place.c_str(), 0666), 0);
        break;
      case Kind::kDevice:
        ASSERT_EQ(::mknod(place.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        break;
      case Kind::kFolder:
        ASSERT_EQ(::mkdir(place.c_str(), 0700), 0);
        break;
      case Kind::kLinkOutside:
        elsewhere.write("kept", "a file of someone else's\r\n");
        ASSERT_EQ(::symlink(elsewhere.file("kept").c_str(), place.c_str()), 0);
        break;
      case Kind::kTooLarge: {
        int fd = ::open(place.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, PosixFileStore::kLargestFile + 1), 0);
        ::close(fd);
        break;
      }
    }
  }

  TempDir dir;
  TempDir elsewhere;
};

TEST_P(HostileFolderDialogue, GeneralErrorScreenAtOnceThenTheMenuAndNothingTouched) {
  const std::string place = dir.file(GetParam().use->file);
  const std::string before = describe(place);
  // In a child with a time limit, so that a wait for a FIFO's writer fails the test instead of
  // hanging it.
  ChildEnd run = runInChild(
      [&] {
        PosixFileStore store(dir.path());
        TestSession<Operator> test(store, GetParam().use->script);
        Operator& keys = test.keys;
        keys.watch(test.console.screen());
        const auto start = std::chrono::steady_clock::now();
        try {
          runMainMenu(test.session);
        } catch (const KeysExhausted&) {
          ADD_FAILURE() << "the dialogue did not end at the main menu";
        }
        ASSERT_TRUE(keys.errorRow10) << "no error screen";
        EXPECT_EQ(*keys.errorRow10, kErrorRow);
        EXPECT_TRUE(keys.menuAfterError);
        EXPECT_LT(keys.errorShownAt - start, std::chrono::seconds(1));
      },
      {.timeLimitSeconds = 20});
  EXPECT_TRUE(run.passed()) << run.describe();
  EXPECT_EQ(describe(place), before);
  if (GetParam().kind == Kind::kLinkOutside) {
    EXPECT_EQ(elsewhere.read("kept"), "a file of someone else's\r\n");
    EXPECT_EQ(elsewhere.listing(), std::vector<std::string>{"kept"});
  }
  for (const std::string& name : dir.listing()) EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

INSTANTIATE_TEST_SUITE_P(MenuFunctions, HostileFolderDialogue, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.use->name) + "_" +
                                  kindName(info.param.kind);
                         });

}  // namespace
}  // namespace league::testing
