// The printer reports through the real destinations, which take a report in runs: a file gets
// the same bytes as a printer taking them one by one, a command that ends before it has read
// its whole report is the "THERE IS NO PRINTER" screen, and the screen is shown before a slow
// printer is written to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "league/posix_file_store.h"
#include "printer/printer_ports.h"
#include "reports/fixture_league.h"
#include "support/fake_printer.h"
#include "support/scripted_keys.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

std::string rowOf(const Screen& screen, int r) {
  std::string s = screen.rowText(r);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The screens shown, in order.
class RecordingDisplay : public Display {
 public:
  void show(const Screen& screen) override { shown.push_back(screen); }
  std::vector<Screen> shown;
};

// One run of the main menu over a league folder with the given printer destination.
struct MenuRun {
  MenuRun(const std::string& folder, PrinterPort& port, std::string_view script)
      : store(folder), keys(script), printer(port) {
    session.pause = [](std::chrono::milliseconds) {};
    EXPECT_THROW(runMainMenu(session), KeysExhausted);
  }
  PosixFileStore store;
  ScriptedKeys keys;
  RecordingDisplay display;
  Console console{keys, display};
  Printer printer;
  Session session{console, printer, store};
};

struct Selection {
  const char* name;
  const char* key;
};

class RealPrinterTest : public ::testing::TestWithParam<Selection> {
 protected:
  void SetUp() override {
    fixtureLeague().write(dir);
    dir.write("TMSTATS.TMP", fixtureStatsFile());
    dir.write("DAILYTOT.TMP", fixtureDailyTotalsFile());
  }
  std::string script() const { return std::string("7\r") + GetParam().key + "\r "; }
  // The report as a printer taking it byte by byte gets it.
  std::string byteByByte() {
    FakePrinter port;
    MenuRun run(dir.path(), port, script());
    dir.write("TMSTATS.TMP", fixtureStatsFile());
    return port.bytes;
  }
  std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  TempDir dir;
};

TEST_P(RealPrinterTest, AFileGetsTheReportAsPrintedByteByByte) {
  const std::string want = byteByByte();
  ASSERT_GT(want.size(), 300u);
  const std::string out = dir.path() + "/out.txt";
  FilePrinterPort port(out);
  MenuRun run(dir.path(), port, script());
  EXPECT_EQ(readFile(out), want);
  EXPECT_EQ(rowOf(run.console.screen(), 2), "          MAIN MENU");
}

TEST_P(RealPrinterTest, ACommandThatEndsBeforeReadingItAllIsNoPrinter) {
  for (const char* command : {"sleep 0.2", "sleep 0.2; head -c 50 > /dev/null", "true"}) {
    SCOPED_TRACE(command);
    dir.write("TMSTATS.TMP", fixtureStatsFile());
    CommandPrinterPort port(command);
    MenuRun run(dir.path(), port, script());
    // The error screen is the last shown before the main menu's.
    const std::vector<Screen>& shown = run.display.shown;
    ASSERT_GE(shown.size(), 2u);
    const Screen& error = shown[shown.size() - 2];
    EXPECT_EQ(rowOf(error, 10), "         THERE IS NO PRINTER");
    EXPECT_EQ(rowOf(error, 11), "         YOU NEED TO EITHER HOOK");
    EXPECT_EQ(rowOf(run.console.screen(), 2), "          MAIN MENU");
  }
}

// The printer's first bytes go out only once the screen of the moment has been shown: the
// operator sees the printing notice (selection 6: the cleared screen it sends its first line
// ends under) while a slow printer takes its time.
TEST_P(RealPrinterTest, TheScreenIsShownBeforeThePrinterIsWrittenTo) {
  struct WatchingPort : FakePrinter {
    explicit WatchingPort(const RecordingDisplay*& d) : display(d) { runs = true; }
    void send(unsigned char byte) override {
      if (bytes.empty()) firstByteScreen = display->shown.back();
      FakePrinter::send(byte);
    }
    const RecordingDisplay*& display;
    Screen firstByteScreen;
  };
  const RecordingDisplay* display = nullptr;
  WatchingPort port(display);
  PosixFileStore store(dir.path());
  ScriptedKeys keys(script());
  RecordingDisplay shown;
  display = &shown;
  Console console(keys, shown);
  Printer printer(port);
  Session session(console, printer, store);
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  ASSERT_FALSE(port.bytes.empty());
  const bool cleared = std::string(GetParam().key) == "6";
  for (int r = 1; r <= kRows; ++r) {
    EXPECT_EQ(rowOf(port.firstByteScreen, r),
              r == 10 && !cleared ? "                                  PRINTING" : "")
        << "row " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(Reports, RealPrinterTest,
                         ::testing::Values(Selection{"PlayerTotals", "2"},
                                           Selection{"OwnerTotals", "4"},
                                           Selection{"OwnersAndPlayers", "6"},
                                           Selection{"DailyStats", "7"},
                                           Selection{"PlayersByName", "8"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace league::testing
