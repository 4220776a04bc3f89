#include "app/main_menu.h"
#include "league/posix_file_store.h"
#include "reports/fixture_league.h"
#include "reports/owner_totals.h"
#include "reports/owners_and_players.h"
#include "reports/player_totals.h"
#include "reports/players_by_name.h"
#include "stats/daily_report.h"
#include "support/fake_printer.h"
#include "support/scripted_keys.h"

namespace league::testing {
namespace {

// Remembers row 10 of every screen shown, as the operator would have seen it.
struct RowTenWatch : Display {
  std::vector<std::string> seen;
  void show(const Screen& s) override { seen.push_back(s.rowText(10)); }
};

// A printer report can take long (a slow printer has seconds per character before it times
// out), so the printing notice must reach the terminal before the first line is printed.
TEST(ProgressShown, ThePrintingNoticeIsOnTheScreenBeforeThePrinterIsUsed) {
  TempDir dir;
  fixtureLeague().write(dir);
  PosixFileStore files(dir.path());
  ScriptedKeys keys("7\r4\r");
  RowTenWatch watch;
  Console console(keys, watch);
  struct NoticeFirst : FakePrinter {
    RowTenWatch* watch = nullptr;
    bool noticeSeenFirst = false;
    void send(unsigned char byte) override {
      if (bytes.empty() && !watch->seen.empty())
        noticeSeenFirst = watch->seen.back().find("PRINTING") == 34;
      FakePrinter::send(byte);
    }
  } port;
  port.watch = &watch;
  Printer printer(port);
  Session session(console, printer, files);
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_FALSE(port.bytes.empty());
  EXPECT_TRUE(port.noticeSeenFirst);
}

struct ProgressCase {
  const char* report;
  void (*run)(Session&);
  std::vector<std::string> rowTen;  // as shown, one entry per screen the terminal got
};

void PrintTo(const ProgressCase& c, std::ostream* os) {
  *os << c.report;
}

class ProgressSequence : public ::testing::TestWithParam<ProgressCase> {};

// Every step of a printer report that takes time reaches the terminal: the reading, the
// sorting and the printing, in that order.
TEST_P(ProgressSequence, EachStepIsShownAsItBegins) {
  TempDir dir;
  fixtureLeague().write(dir);
  dir.write("TMSTATS.TMP", fixtureStatsFile());
  dir.write("DAILYTOT.TMP", fixtureDailyTotalsFile());
  PosixFileStore files(dir.path());
  ScriptedKeys keys("");
  RowTenWatch watch;
  Console console(keys, watch);
  FakePrinter port;
  Printer printer(port);
  Session session(console, printer, files);
  GetParam().run(session);
  std::vector<std::string> shown;
  for (std::string row : watch.seen) shown.push_back(row.erase(row.find_last_not_of(' ') + 1));
  EXPECT_EQ(shown, GetParam().rowTen);
}

const std::string kAt25(24, ' ');
const std::string kAt35(34, ' ');

INSTANTIATE_TEST_SUITE_P(
    PrinterReports, ProgressSequence,
    ::testing::Values(
        ProgressCase{"player totals",
                     [](Session& s) { reportPlayerTotals(s, Destination::kPrinter); },
                     {kAt25 + "READING FILES", kAt25 + "READING AND SORTING", kAt35 + "PRINTING"}},
        ProgressCase{"owner totals",
                     [](Session& s) { reportOwnerTotals(s, Destination::kPrinter); },
                     {kAt25 + "READING FILES", kAt25 + " SORTING", kAt35 + "PRINTING"}},
        ProgressCase{"owners and players",
                     [](Session& s) { reportOwnersAndPlayers(s, Destination::kPrinter); },
                     // The cleared screen is shown while its first two line ends go out.
                     {kAt25 + "READING FILES AND SORTING", "", kAt35 + "PRINTING"}},
        ProgressCase{"daily stats",
                     reportDailyStats,
                     {kAt25 + "READING AND SORTING", kAt35 + "PRINTING",
                      kAt25 + "READING AND SORTING", kAt35 + "SORTING", kAt35 + "PRINTING"}},
        ProgressCase{"players by name",
                     reportPlayersByName,
                     {kAt25 + "READING AND SORTING", kAt35 + "PRINTING"}}));

}  // namespace
}  // namespace league::testing
