// What the print menu's reports have in common: where their lines go, the loads with their
// "no records" exit, the progress lines, the printing notice and the two screen pauses.
//
// A report reloads the master file it needs and may reorder the loaded slots; nothing a report
// does is written back.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/line_template.h"
#include "menu/message_screens.h"
#include "menu/session.h"

namespace league {

enum class Destination { kScreen, kPrinter };

// The progress lines, shown at row 10, column 25 of a cleared screen while a report works.
inline constexpr std::string_view kReadingFiles = "READING FILES";
inline constexpr std::string_view kReadingAndSorting = "READING AND SORTING";
inline constexpr std::string_view kSortingOwners = " SORTING";
inline constexpr std::string_view kReadingFilesAndSorting = "READING FILES AND SORTING";

// The lines of a report, on the screen at the cursor or on the printer; both keep their fit
// rule, so a piece that does not fit in the rest of the line starts on the next one.
class ReportLines {
 public:
  virtual ~ReportLines() = default;
  virtual void text(std::string_view s) = 0;
  virtual void tab(int column) = 0;
  virtual void endLine() = 0;

  void line(std::string_view s) {
    text(s);
    endLine();
  }
  // One value per field of the template, each piece sent as it is made, then a line end.
  template <typename... Values>
  void templateLine(std::string_view templateText, const Values&... values) {
    formatLine(
        templateText, [this](const std::string& piece) { text(piece); }, values...);
    endLine();
  }
};

class ScreenLines : public ReportLines {
 public:
  explicit ScreenLines(Console& con) : con_(con) {}
  void text(std::string_view s) override { con_.writeText(s); }
  void tab(int column) override { con_.tabTo(column); }
  void endLine() override { con_.endLine(); }

 private:
  Console& con_;
};

class PrinterLines : public ReportLines {
 public:
  explicit PrinterLines(Printer& printer) : printer_(printer) {}
  void text(std::string_view s) override { printer_.printText(s); }
  void tab(int column) override { printer_.printTab(column); }
  void endLine() override { printer_.printEndLine(); }

 private:
  Printer& printer_;
};

// The lines of a report on its destination.
std::unique_ptr<ReportLines> linesFor(Session& s, Destination to);

// The pause at the foot of a screen page, then a key.
void showPagePrompt(Console& con);
// An empty line and "PRESS ANY KEY TO CONTINUE" below the last line written, then a key.
void showEndPrompt(Console& con);

// The standard load of TMPLAYER or OWNERMAS: the record count, or nothing when the file holds
// no records, after the "no records" screen and its key.
std::optional<int> loadPlayersForReport(Session& s);
std::optional<int> loadOwnersForReport(Session& s);

}  // namespace league
