// A printer that fails at any byte of a printed report, with any printer error: for every
// report on the print menu that goes to the printer, the report is printed once to learn its
// bytes, then printed again failing at byte 0, 1, 2 ... up to its last one. Every time the
// operator sees the printer's own error screen and then the main menu, the paper holds exactly
// the bytes before the fault, the printer's job is abandoned (never ended), and the league's
// files are as they were, with no temporary file beside them.
//
// The daily report is the one report that writes: it appends a terminator to TMSTATS.TMP
// between its owner part and its entries. A fault in the owner part leaves TMSTATS.TMP as it
// was; a fault from the first byte of the entries on leaves it with exactly one terminator
// more.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "league/posix_file_store.h"
#include "reports/fixture_league.h"
#include "support/fake_printer.h"
#include "support/scripted_keys.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

// The keys of a script, with the screen as it stood each time the program asked for a key
// (also the last time, when the script has run out).
class WatchedKeys : public KeySource {
 public:
  WatchedKeys(std::string_view script, const Screen& screen) : keys_(script), screen_(screen) {}
  int waitKey() override {
    seen.push_back(screen_);
    return keys_.waitKey();
  }
  std::optional<int> pollKey() override { return keys_.pollKey(); }

  std::vector<Screen> seen;

 private:
  ScriptedKeys keys_;
  const Screen& screen_;
};

// A row without its trailing blanks.
std::string rowOf(const Screen& screen, int r) {
  std::string s = screen.rowText(r);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string dumpOf(const Screen& screen) {
  std::string out;
  for (int r = 1; r <= kRows; ++r)
    if (std::string s = rowOf(screen, r); !s.empty()) out += std::to_string(r) + ": " + s + "\n";
  return out;
}

// One run of the program from the main menu: a fresh console, printer and session over the
// league's folder, everything the menu does until the keys run out.
struct MenuRun {
  MenuRun(const std::string& folder, std::string_view script, std::optional<std::size_t> failAt,
          int error, bool runs)
      : store(folder), keys(script, console.screen()), printerPort(runs) {
    if (failAt) printerPort.failAfter(*failAt, error);
    session.pause = [](std::chrono::milliseconds) {};
    try {
      runMainMenu(session);
      ADD_FAILURE() << "the main menu ended";
    } catch (const KeysExhausted&) {
    }
  }

  PosixFileStore store;
  NoDisplay display;
  // The console is made before the keys that watch its screen and after them in use only.
  Console console{keys, display};
  WatchedKeys keys;
  struct Port : FakePrinter {
    explicit Port(bool inRuns) { runs = inRuns; }
  } printerPort;
  Printer printer{printerPort};
  Session session{console, printer, store};
};

struct Report {
  const char* name;
  const char* selection;  // on the print menu
  // The fixture league's report is at least this long: every byte of it is a fault point.
  std::size_t fewestBytes;
};

void PrintTo(const Report& r, std::ostream* os) {
  *os << r.name;
}

constexpr Report kReports[] = {
    {"PlayerTotals", "2", 942}, {"OwnerTotals", "4", 420},    {"OwnersAndPlayers", "6", 1496},
    {"DailyStats", "7", 1311},  {"PlayersByName", "8", 1137},
};

struct PrinterError {
  int number;
  // Rows 10 to 14 of its screen.
  std::array<std::string, 5> rows;
};

void PrintTo(const PrinterError& e, std::ostream* os) {
  *os << "error " << e.number;
}

const std::string kPressAnyKey = "         PRESS ANY KEY TO CONTINUE";
const std::string kCheck = "         CHECK TO SEE IF THE";
const std::string kOff = "         PRINTER IS OFF OR OUT OF PAPER";

const PrinterError kPrinterErrors[] = {
    {kErrPrinterTimeout, {kCheck, "         PRINTER IS ON OR OUT OF PAPER", kPressAnyKey, "", ""}},
    {kErrDeviceFault,
     {kCheck, kOff, "OR CHECK TO SEE IF THE PRINTER CABLE IS OK", kPressAnyKey, ""}},
    {kErrOutOfPaper, {kCheck, kOff, kPressAnyKey, "", ""}},
    {kErrDeviceIo,
     {"         THERE IS NO PRINTER", "         YOU NEED TO EITHER HOOK",
      " ONE UP OR FORGET ABOUT PRINTING", "", kPressAnyKey}},
};

const std::vector<std::string> kDataFiles = {"OWNERMAS", "TMPLAYER", "TMSTATS.TMP", "DAILYTOT.TMP"};

class PrinterFailsAtEveryByte
    : public ::testing::TestWithParam<std::tuple<Report, PrinterError, bool>> {
 protected:
  void SetUp() override {
    fixtureLeague().write(dir);
    dir.write("TMSTATS.TMP", fixtureStatsFile());
    dir.write("DAILYTOT.TMP", fixtureDailyTotalsFile());
    for (const std::string& name : kDataFiles) before.push_back(*dir.read(name));
  }

  const Report& report() const { return std::get<0>(GetParam()); }
  const PrinterError& error() const { return std::get<1>(GetParam()); }
  // Whether the printer takes the report in runs held back by the program, so a fault comes
  // to light only when a run goes out.
  bool runs() const { return std::get<2>(GetParam()); }
  bool daily() const { return std::string(report().selection) == "7"; }
  // The report from the main menu, then one key for whatever screen follows it.
  std::string script() const { return std::string("7\r") + report().selection + "\r "; }

  // The bytes of the daily report's owner part alone: what it prints when TMSTATS.TMP holds
  // no entries and the report stops at its "no records" screen.
  std::size_t dailyOwnerPartSize() {
    dir.write("TMSTATS.TMP", "");
    MenuRun run(dir.path(), script(), std::nullopt, 0, runs());
    EXPECT_EQ(rowOf(run.keys.seen.at(4), 10), "         THERE ARE NO RECORDS")
        << dumpOf(run.keys.seen.at(4));
    dir.write("TMSTATS.TMP", before[2]);
    return run.printerPort.bytes.size();
  }

  TempDir dir;
  std::vector<std::string> before;
};

TEST_P(PrinterFailsAtEveryByte, ShowsTheErrorThenTheMainMenuAndLosesNothing) {
  const std::string terminated = before[2] + std::string(kPlayerTerminatorLine);

  // The whole report, clean.
  std::string whole;
  {
    MenuRun run(dir.path(), script(), std::nullopt, 0, runs());
    whole = run.printerPort.bytes;
    ASSERT_EQ(run.keys.seen.size(), 6u);
    EXPECT_EQ(rowOf(run.keys.seen[4], 2), "          MAIN MENU") << dumpOf(run.keys.seen[4]);
    EXPECT_EQ(run.printerPort.endedJobs, 1);
    EXPECT_EQ(run.printerPort.abandonedJobs, 0);
    if (runs()) {
      EXPECT_LE(run.printerPort.runsSent, static_cast<int>(whole.size() / 4096) + 4);
      if (daily()) dir.write("TMSTATS.TMP", before[2]);
      MenuRun byteByByte(dir.path(), script(), std::nullopt, 0, false);
      EXPECT_EQ(whole, byteByByte.printerPort.bytes);
    }
  }
  ASSERT_GE(whole.size(), report().fewestBytes) << "the report printed less than it does";
  if (daily()) {
    EXPECT_EQ(dir.read("TMSTATS.TMP"), terminated);
    dir.write("TMSTATS.TMP", before[2]);
  }
  const std::size_t ownerPart = daily() ? dailyOwnerPartSize() : 0;
  if (daily()) {
    ASSERT_GT(ownerPart, 100u);
    ASSERT_LT(ownerPart, whole.size());
  }

  // Every byte, and one past the last: a fault that never comes lets the report end.
  for (std::size_t k = 0; k <= whole.size(); ++k) {
    SCOPED_TRACE("printer fails at byte " + std::to_string(k) + " of " +
                 std::to_string(whole.size()));
    MenuRun run(dir.path(), script(), k, error().number, runs());
    const FakePrinter& paper = run.printerPort;
    const std::vector<Screen>& seen = run.keys.seen;

    // Keys asked for: 7, Enter, the report's number, Enter, one for the screen after the
    // report, and one more that is not there. After a fault the screen after the report is
    // the error screen and the main menu comes with the next key; a report that ends cleanly
    // goes to the main menu at once.
    const bool fails = k < whole.size();
    ASSERT_EQ(seen.size(), 6u);
    if (fails) {
      for (int r = 1; r <= kRows; ++r) {
        const std::string want = r >= 10 && r <= 14 ? error().rows[r - 10] : "";
        EXPECT_EQ(rowOf(seen[4], r), want) << "row " << r << "\n" << dumpOf(seen[4]);
      }
    }
    EXPECT_EQ(rowOf(seen[5], 2), "          MAIN MENU") << dumpOf(seen[5]);
    EXPECT_EQ(rowOf(seen[5], 14), "         ENTER SELECTION NUMBER:");
    EXPECT_EQ(rowOf(seen[5], 16), "") << "the menu was not refused a selection";

    EXPECT_EQ(paper.bytes, whole.substr(0, k)) << "the paper keeps what was sent, no more";
    EXPECT_EQ(paper.abandonedJobs, fails ? 1 : 0);
    EXPECT_EQ(paper.endedJobs, fails ? 0 : 1);

    for (std::size_t i = 0; i < kDataFiles.size(); ++i) {
      std::string expected = before[i];
      // The terminator goes on once the owner part is on paper.
      if (daily() && kDataFiles[i] == "TMSTATS.TMP" && k >= ownerPart) expected = terminated;
      EXPECT_EQ(dir.read(kDataFiles[i]), expected) << kDataFiles[i];
    }
    EXPECT_EQ(dir.listing(),
              (std::vector<std::string>{"DAILYTOT.TMP", "OWNERMAS", "TMPLAYER", "TMSTATS.TMP"}));

    if (daily()) dir.write("TMSTATS.TMP", before[2]);
    // One failing byte tells the story; the rest would repeat it.
    if (HasFailure()) break;
  }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Report, PrinterError, bool>>& info) {
  return std::string(std::get<0>(info.param).name) + "_error" +
         std::to_string(std::get<1>(info.param).number) + (std::get<2>(info.param) ? "_runs" : "");
}

INSTANTIATE_TEST_SUITE_P(Reports, PrinterFailsAtEveryByte,
                         ::testing::Combine(::testing::ValuesIn(kReports),
                                            ::testing::ValuesIn(kPrinterErrors),
                                            ::testing::Values(false)),
                         caseName);

// The same faults with the report held back and sent in runs: the paper is cut at the same
// byte, the same screens follow, the same files are left.
INSTANTIATE_TEST_SUITE_P(ReportsInRuns, PrinterFailsAtEveryByte,
                         ::testing::Combine(::testing::ValuesIn(kReports),
                                            ::testing::Values(kPrinterErrors[2], kPrinterErrors[3]),
                                            ::testing::Values(true)),
                         caseName);

}  // namespace
}  // namespace league::testing
