// A printer that stops half-way through a report: the printer's screen, then the main menu;
// the paper keeps what was sent and no data file changes.
#include "app/main_menu.h"
#include "reports/fixture_league.h"
#include "support/dialogue.h"

namespace league::testing {
namespace {

struct FaultCase {
  const char* selection;
  int error;
  std::string row10;
  std::string row11;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << "selection " << c.selection << ", error " << c.error;
}

const std::string kTerminator(kPlayerTerminatorLine);

class PrinterFaultTest : public DialogueTest {
 protected:
  // The fixtures below start from the complete set of data files, so that a report stops because
  // of the printer and not because of a missing file.
  void SetUp() override {
    fixtureLeague().write(dir);
    dir.write("TMSTATS.TMP", fixtureStatsFile());
    dir.write("DAILYTOT.TMP", fixtureDailyTotalsFile());
  }
};

class PrinterFaults : public PrinterFaultTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  void runMenuUntilKeysRunOut(std::string_view script) {
    keys.type(script);
    EXPECT_THROW(runMainMenu(session), KeysExhausted);
  }
  std::string selection() const { return std::string("7\r") + GetParam().selection + "\r"; }
  // Compared as a std::string, since == on two char pointers would compare addresses.
  bool daily() const { return std::string(GetParam().selection) == "7"; }
};

TEST_P(PrinterFaults, StopTheReportAndShowTheirScreenThenTheMainMenu) {
  const FaultCase& c = GetParam();
  const std::vector<std::string> names = {"OWNERMAS", "TMPLAYER", "TMSTATS.TMP", "DAILYTOT.TMP"};
  std::vector<std::optional<std::string>> before;
  // Taken before the first run, because the daily report changes TMSTATS.TMP even when it
  // succeeds.
  for (const std::string& name : names) before.push_back(dir.read(name));

  // The whole report once, to find its middle.
  runMenuUntilKeysRunOut(selection());
  // The failing runs must send exactly the first half of these bytes, which also requires the
  // report to come out the same each time.
  const std::string whole = printerPort.bytes;
  const std::size_t middle = whole.size() / 2;
  // Keeps an empty or tiny report from passing: with middle at 0 the comparisons below would be
  // between empty strings.
  ASSERT_GT(middle, 100u);

  printerPort.bytes.clear();
  printerPort.failAfter(middle, c.error);
  runMenuUntilKeysRunOut(selection());
  EXPECT_EQ(row(10), c.row10) << dump();
  EXPECT_EQ(row(11), c.row11);
  EXPECT_EQ(printerPort.bytes, whole.substr(0, middle)) << "the paper keeps what was sent";
  EXPECT_EQ(printerPort.abandonedJobs, 1);

  // The same fault again, now with a blank that dismisses the error screen.
  printerPort.bytes.clear();
  printerPort.failAfter(middle, c.error);
  runMenuUntilKeysRunOut(selection() + " ");
  EXPECT_EQ(row(2), "          MAIN MENU") << dump();
  EXPECT_EQ(row(14), "         ENTER SELECTION NUMBER:");
  EXPECT_EQ(printerPort.bytes, whole.substr(0, middle)) << "no more printing after the error";
  // The job counters run on across the runs, while bytes is cleared: the whole report ended one
  // job, then each fault abandoned one.
  EXPECT_EQ(printerPort.abandonedJobs, 2);
  EXPECT_EQ(printerPort.endedJobs, 1) << "only the whole report ended its job";

  for (std::size_t i = 0; i < names.size(); ++i) {
    std::optional<std::string> expected = before[i];
    // The daily report appends its terminator before it prints the entries, where the fault
    // falls; the terminator stays. Three runs, three terminators.
    if (daily() && names[i] == "TMSTATS.TMP") *expected += kTerminator + kTerminator + kTerminator;
    EXPECT_EQ(dir.read(names[i]), expected) << names[i];
  }
  EXPECT_EQ(dir.listing(),
            (std::vector<std::string>{"DAILYTOT.TMP", "OWNERMAS", "TMPLAYER", "TMSTATS.TMP"}));
}

// Out of paper and timeout share row 10 and differ in one word of row 11, OFF or ON, so both rows
// are needed to tell the screens apart.
const std::string kCheck = "         CHECK TO SEE IF THE";
const std::string kOff = "         PRINTER IS OFF OR OUT OF PAPER";
const std::string kOn = "         PRINTER IS ON OR OUT OF PAPER";
const std::string kNoPrinter = "         THERE IS NO PRINTER";
const std::string kHookUp = "         YOU NEED TO EITHER HOOK";

// Five printer reports times three errors gives 15 cases.
std::vector<FaultCase> faultCases() {
  std::vector<FaultCase> cases;
  for (const char* selection : {"2", "4", "6", "7", "8"}) {
    cases.push_back({selection, kErrOutOfPaper, kCheck, kOff});
    cases.push_back({selection, kErrDeviceIo, kNoPrinter, kHookUp});
    cases.push_back({selection, kErrPrinterTimeout, kCheck, kOn});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Reports, PrinterFaults, ::testing::ValuesIn(faultCases()));

class DailyReportPrinterFault : public PrinterFaultTest {};

// A printer that fails in the owner part stops the report before TMSTATS.TMP is touched.
TEST_F(DailyReportPrinterFault, InTheOwnerPartLeavesTheStatsFileAsItWas) {
  // The first byte already fails, so the daily report stops while printing the owners and has not
  // reached the point where it appends the terminator.
  printerPort.failAfter(0, kErrDeviceIo);
  keys.type("7\r7\r ");
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_EQ(row(2), "          MAIN MENU");
  EXPECT_EQ(printerPort.bytes, "");
  EXPECT_EQ(dir.read("TMSTATS.TMP"), fixtureStatsFile());
}

}  // namespace
}  // namespace league::testing
