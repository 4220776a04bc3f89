// The fixture of a dialogue test: the real console over scripted keys, the real file store on
// a fresh temporary folder (behind a wrapper that can inject faults), and a fake printer.
//
//   keys.type("1\rY\r ");
//   newYear(session);
//   EXPECT_EQ(row(10), "...");
//   EXPECT_EQ(dir.read("OWNERMAS"), "0,\"\",\"\",\"\",0\r\n");
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "league/posix_file_store.h"
#include "menu/session.h"
#include "support/fake_printer.h"
#include "support/faulty_file_store.h"
#include "support/scripted_keys.h"
#include "support/temp_dir.h"
#include "support/test_session.h"

namespace league::testing {

class DialogueTest : public ::testing::Test {
 protected:
  // A dialogue's pauses are recorded instead of waited for.
  DialogueTest() {
    session.pause = [this](std::chrono::milliseconds length) {
      pauses.push_back(Pause{length, console.screen()});
    };
  }

  // A row of the screen without its trailing blanks.
  std::string row(int r) const;
  // count characters of a row from a column, blanks included.
  std::string text(int r, int column, int count) const {
    return console.screen().text(r, column, count);
  }
  const Cell& cell(int r, int column) const { return console.screen().cell(r, column); }
  // The rows that hold anything, as "row: text" lines, for messages of failing tests.
  std::string dump() const;

  // The league as the new year leaves it.
  void startEmptyLeague();

  TempDir dir;
  PosixFileStore store{dir.path()};
  FaultyFileStore files{store};
  TestSession<> test{files};
  ScriptedKeys& keys = test.keys;
  NoDisplay& display = test.display;
  Console& console = test.console;
  FakePrinter& printerPort = test.printerPort;
  Printer& printer = test.printer;
  Session& session = test.session;

  // Every pause a dialogue made, with the screen as it stood then.
  struct Pause {
    std::chrono::milliseconds length;
    Screen screen;
  };
  std::vector<Pause> pauses;
};

}  // namespace league::testing
