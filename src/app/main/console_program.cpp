#include "app/main/console_program.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/main_menu.h"
#include "console/terminal/terminal.h"
#include "console/terminal/terminal_type.h"
#include "league/folder_lock.h"
#include "league/journal/journal_file_store.h"
#include "league/posix_file_store.h"
#include "menu/new_year.h"
#include "printer/printer_ports.h"

namespace league {

int runConsoleProgram() {
  // A terminal that cannot show the screens is told so before anything in the folder is
  // touched. Without a terminal at all the folder's lock still comes first, so that a second
  // program started in a busy folder says that the folder is busy.
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    if (std::optional<std::string> problem = terminalTypeProblem()) {
      std::fprintf(stderr, "%s\n", problem->c_str());
      return 1;
    }
  }
  std::optional<FolderLock> lock;
  try {
    lock = FolderLock::acquire(".");
  } catch (const LeagueError& e) {
    std::fprintf(stderr, "league: cannot use this folder (error %d)\n", e.number);
    return 1;
  }
  if (!lock) {
    std::fputs("league: another league program is already running in this folder\n", stderr);
    return 1;
  }

  PosixFileStore store(".");
  try {
    store.removeStaleTemporaries(rewrittenFiles());
  } catch (const LeagueError&) {
    // A leftover that cannot be removed now is removed by the next save of its file.
  }
  // Before the welcome screen: a save the last run could not finish is finished, and any
  // file changed since is recorded, before anything can replace it.
  std::unique_ptr<JournalFileStore> journalled;
  try {
    journalled = startJournal(".", store);
  } catch (const JournalDamaged& e) {
    std::fprintf(stderr, "league: %s\n", e.what());
    return 1;
  } catch (const LeagueError& e) {
    std::fprintf(stderr, "league: %s (error %d)\n", e.what(), e.number);
    return 1;
  }
  FileStore& files = journalled ? static_cast<FileStore&>(*journalled) : store;
  std::unique_ptr<PrinterPort> port = makePrinterPort(std::getenv("LEAGUE_PRINTER"), [](int fd) {
    // PRINTER.TXT new to the league's folder (the current one) becomes the folder's.
    return takeFolderLook(fd, ".");
  });

  int status = 0;
  try {
    Terminal terminal;
    Console console(terminal, terminal);
    Printer printer(*port);
    Session session(console, printer, files);
    if (journalled) session.keepCommitsIn(*journalled, *journalled);
    try {
      showWelcome(console);
      runMainMenu(session);
      terminal.show(console.screen());
    } catch (const InputClosed& closed) {
      status = closed.exitStatus;
    }
  } catch (const std::exception& e) {
    if (journalled) journalled->finishSession();
    std::fprintf(stderr, "league: %s\n", e.what());
    return 1;
  }
  if (journalled) journalled->finishSession();
  return status;
}

}  // namespace league
