// A Session as a test builds one around the functions it drives: keys of the test's kind
// (scripted by default), a display of its kind (none by default) and a printer over a
// FakePrinter, all over the store the test gives.
//
//   TestSession<> t(store, "SMITH\r555\r");
//   enterOwners(t.session);
#pragma once

#include <string>
#include <utility>

#include "console/console.h"
#include "console/display.h"
#include "league/data_files.h"
#include "league/file_store.h"
#include "menu/session.h"
#include "printer/printer.h"
#include "support/fake_printer.h"
#include "support/scripted_keys.h"

namespace league::testing {

template <class Keys = ScriptedKeys, class Shown = NoDisplay>
struct TestSession {
  // keyArguments: what the keys are made from (a script, for ScriptedKeys).
  template <class... KeyArguments>
  explicit TestSession(FileStore& files, KeyArguments&&... keyArguments)
      : keys(std::forward<KeyArguments>(keyArguments)...), session(console, printer, files) {}

  Keys keys;
  Shown display;
  Console console{keys, display};
  FakePrinter printerPort;
  Printer printer{printerPort};
  Session session;
};

// What the daily report of print-menu selection 7 prints for a folder holding these files,
// run on the real files in a temporary folder.
std::string printedBySelection7(const FolderState& files);

}  // namespace league::testing
