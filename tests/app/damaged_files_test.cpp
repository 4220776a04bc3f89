// Damaged league files through every menu item: whatever the files hold, a menu function ends
// in its own screens or the error trap's, never in a crash or a hang.
#include <random>

#include "app/main_menu.h"
#include "menu/master_files.h"
#include "support/dialogue.h"
#include "support/screen_rows.h"

namespace league::testing {
namespace {

// Bytes that look like records often enough to get past the first fields: quoted texts,
// numbers of every size and sign, separators, line ends, and stray bytes.
std::string damagedBytes(std::mt19937& random) {
  static const char* const pieces[] = {"1",
                                       "20",
                                       "0",
                                       "-3",
                                       "2.5",
                                       "1E30",
                                       "-1E30",
                                       "&HFF",
                                       "21",
                                       "200",
                                       "9999999",
                                       ",",
                                       ",",
                                       "\r\n",
                                       "\r\n",
                                       "\n",
                                       "\"",
                                       "\"P\"",
                                       "\"R\"",
                                       "\"I\"",
                                       "\"PITCHING STAFF\"",
                                       "\"ATLANTA BRAVES\"",
                                       "\"\"",
                                       " ",
                                       "\t",
                                       "\x1a",
                                       "\xff",
                                       "X",
                                       "\"A, B\""};
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(pieces)) - 1);
  std::uniform_int_distribution<int> length(0, 400);
  std::string bytes;
  for (int n = length(random); n > 0; --n) bytes += pieces[pick(random)];
  return bytes;
}

// The operator's keys, each read with the screen as it stands then: how many were asked for on
// a screen that showed nothing.
class WatchedKeys : public KeySource {
 public:
  explicit WatchedKeys(std::string_view script) : keys_(script) {}
  void watch(const Screen& screen) { screen_ = &screen; }

  int waitKey() override {
    bool blank = true;
    for (int r = 1; r <= kRows; ++r) blank = blank && trimmedRow(*screen_, r).empty();
    if (blank) ++blankWaits;
    return keys_.waitKey();
  }
  std::optional<int> pollKey() override { return keys_.pollKey(); }

  int blankWaits = 0;

 private:
  ScriptedKeys keys_;
  const Screen* screen_ = nullptr;
};

// The rows that hold anything, for the message of a failing case.
std::string shown(const Screen& screen) {
  std::string out;
  for (int r = 1; r <= kRows; ++r)
    if (std::string text = trimmedRow(screen, r); !text.empty())
      out += std::to_string(r) + ": " + text + "\n";
  return out;
}

class DamagedFiles : public DialogueTest {};

// Whatever the files hold, each menu item shows its own screens (or the error trap's) whenever
// it waits for the operator, never a blank one, up to the key its script runs out at or the
// main menu's item 9; and it raises nothing the error trap lets through.
TEST_F(DamagedFiles, EveryMenuItemEndsInAScreenOfItsOwn) {
  std::mt19937 random(20261220);
  // Answers that walk through most questions: Enter, numbers in and out of range, Y and N,
  // the browse keys, then the end of the menu.
  std::string answers;
  for (int i = 0; i < 30; ++i) answers += "\r1\rY\r2\rN\rT\rP\r5\r\r";
  for (int round = 0; round < 15; ++round) {
    for (const char* name : {"OWNERMAS", "TMPLAYER", "TMSTATS.TMP", "DAILYTOT.TMP"})
      if (random() % 5 != 0) dir.write(name, damagedBytes(random));
    for (const char* item : {"2", "3", "4", "5", "6", "7\r1", "7\r2", "7\r3", "7\r4", "7\r5",
                             "7\r6", "7\r7", "7\r8", "8"}) {
      SCOPED_TRACE("round " + std::to_string(round) + ", item " + item);
      WatchedKeys watched(std::string(item) + "\r" + answers + "9\r");
      Console itemConsole(watched, display);
      watched.watch(itemConsole.screen());
      Session itemSession(itemConsole, printer, files);
      itemSession.pause = session.pause;
      try {
        runMainMenu(itemSession);
      } catch (const KeysExhausted&) {
        // The dialogue wanted more answers than the script had: that is not a fault.
      }
      EXPECT_EQ(watched.blankWaits, 0) << shown(itemConsole.screen());
    }
  }
}

}  // namespace
}  // namespace league::testing
