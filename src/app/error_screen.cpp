/*
 * Shows the full-screen message for an error number and holds it until a key is pressed. Each
 * known error has a constant table of lines, a column and a text apiece, which screenFor picks and
 * writeLines draws. An empty table from screenFor means the error has no screen of its own, and
 * showErrorScreen then writes the number and a general text instead. Both paths end with the same
 * prompt.
 */
#include "app/error_screen.h"

#include <span>
#include <string_view>

#include "console/league_error.h"

namespace league {
namespace {

struct Line {
  int column;
  std::string_view text;
};

// Shared by several of the printer screens below, so a change of wording here shows on each of
// them.
constexpr std::string_view kCheckPrinter = "CHECK TO SEE IF THE ";
constexpr std::string_view kPrinterOff = "PRINTER IS OFF OR OUT OF PAPER";

constexpr Line kNoFiles[] = {{10, "THERE ARE NO FILES"}, {10, "PLEASE USE OPTION 1 IN MAIN MENU"}};
constexpr Line kPrinterTimeout[] = {{10, kCheckPrinter}, {10, "PRINTER IS ON OR OUT OF PAPER"}};
constexpr Line kDeviceFault[] = {
    {10, kCheckPrinter}, {10, kPrinterOff}, {1, "OR CHECK TO SEE IF THE PRINTER CABLE IS OK"}};
constexpr Line kOutOfPaper[] = {{10, kCheckPrinter}, {10, kPrinterOff}};
constexpr Line kDiskFull[] = {{10, "DISK IS, FULL YOU "},
                              {10, "NEED TO COPY THE FILES TO "},
                              {1, " ANOTHER FREE DISK, USE ONE THAT HAS"},
                              {1, "NO OTHER FILES ON IT TO PREVENT THIS PROBLEM"}};
constexpr Line kNoPrinter[] = {{10, "THERE IS NO PRINTER "},
                               {10, "YOU NEED TO EITHER HOOK   "},
                               {1, " ONE UP OR FORGET ABOUT PRINTING "},
                               {1, ""}};
constexpr Line kWriteProtected[] = {{10, "DISK IS WRITE PROTECTED"},
                                    {10, "YOU NEED TO EITHER REMOVE "},
                                    {1, " THE WRITE PROTECT STICKER OR USE A "},
                                    {1, "DIFFERENT DISK TO PREVENT THIS PROBLEM"}};
constexpr Line kDiskNotReady[] = {{10, "DISK DOOR IS OPEN  "},
                                  {10, "YOU NEED TO EITHER CLOSE "},
                                  {1, " THE DOOR OR NOT TRY TO WRITE TO  "},
                                  {10, "THE DISK TO PREVENT THIS PROBLEM"}};

constexpr std::string_view kErrorNumberIs = "ERROR NUMBER IS :";
// Follows the line with the error number, which showErrorScreen writes itself because that line is
// not constant text.
constexpr Line kGeneralTail[] = {{1, "AN ERROR HAS OCCURED"},
                                 {1, "PLEASE CHECK WHAT YOU DID AND TRY NOT TO REPEAT IT"}};
constexpr std::string_view kPressAnyKey = "PRESS ANY KEY TO CONTINUE";

// The spans point into the constant tables above, which live as long as the program, so the caller
// may keep them. A new table has to have at least one line, or its error would be taken for one
// without a screen.
std::span<const Line> screenFor(int errorNumber) {
  switch (errorNumber) {
    case kErrFileNotFound:
      return kNoFiles;
    case kErrPrinterTimeout:
      return kPrinterTimeout;
    case kErrDeviceFault:
      return kDeviceFault;
    case kErrOutOfPaper:
      return kOutOfPaper;
    case kErrDiskFull:
      return kDiskFull;
    case kErrDeviceIo:
      return kNoPrinter;
    case kErrWriteProtected:
      return kWriteProtected;
    case kErrDiskNotReady:
      return kDiskNotReady;
    default:
      // Empty is the sign for "no screen of its own" that showErrorScreen tests.
      return {};
  }
}

// The column is set before each text and the line ended after it, so a table's lines run down the
// screen from wherever the cursor stood.
void writeLines(Console& con, std::span<const Line> lines) {
  for (const Line& line : lines) {
    con.tabTo(line.column);
    con.writeText(line.text);
    con.endLine();
  }
}

}  // namespace

void showErrorScreen(Console& con, int errorNumber) {
  con.clearScreen();
  con.moveCursor(10, 10);
  std::span<const Line> lines = screenFor(errorNumber);
  if (lines.empty()) {
    con.tabTo(15);
    con.writeText(kErrorNumberIs);
    // The console writes numbers as float, which holds whole numbers exactly up to 16777216.
    con.writeNumber(static_cast<float>(errorNumber));
    con.endLine();
    writeLines(con, kGeneralTail);
  } else {
    writeLines(con, lines);
  }
  con.tabTo(10);
  con.writeText(kPressAnyKey);
  con.endLine();
  // The main menu clears the screen when it draws itself again, so without this wait the message
  // would be gone before it could be read.
  con.waitKey();
}

}  // namespace league
