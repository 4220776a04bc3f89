#include "app/main_menu.h"
#include "league/posix_file_store.h"
#include "reports/fixture_league.h"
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

}  // namespace
}  // namespace league::testing
