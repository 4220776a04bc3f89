#include "owners/owner_update.h"

#include <cmath>
#include <string>

#include "menu/master_files.h"
#include "menu/message_screens.h"

namespace league {
namespace {

constexpr std::string_view kReadingFiles = "READING FILES";
constexpr std::string_view kSearchPrompt = "FANTASY TEAM NUMBER TO SEARCH FOR ";
constexpr std::string_view kNoRecordFound = "NO RECORD FOUND";
constexpr std::string_view kNumbersOneTo20 = "NUMBERS 1 TO 20 ONLY";
constexpr std::string_view kChangePrompt = "NUMBER TO CHANGE 1 TO 4 : ";
constexpr std::string_view kNumbersOneTo4 = "NUMBERS 1 TO 4 ONLY";

// The change menu: the owner number shown, the three texts that can be replaced, the end.
constexpr std::string_view kOwnerNumberLine = "NO CHANGE OWNER NUMBER ";
constexpr std::string_view kNoMoreChanges = "4 NO MORE CHANGES";

// Trailing blanks matter: they place the values shown behind the labels.
static_assert(kSearchPrompt.size() == 34);
static_assert(kChangePrompt.size() == 26);
static_assert(kOwnerNumberLine.size() == 23);

const std::string kWideBlank(49, ' ');
const std::string kNarrowBlank(21, ' ');

constexpr int kNoOwnersOption = 2;

// One of the three texts: its line of the change menu, where its value is shown, and the
// question that replaces it.
struct TextChange {
  std::string_view label;
  int row;
  int valueColumn;
  std::string_view prompt;
  std::string OwnerRecord::*field;
};
constexpr TextChange kTextChanges[] = {
    {"1 CHANGE OWNER NAME    ", 6, 28, "ENTER NEW OWNER NAME : ", &OwnerRecord::ownerName},
    {"2 CHANGE TELEPHONE NUMBER  ", 7, 32,
     "ENTER NEW TELEPHONE NUMBER : ", &OwnerRecord::telephone},
    {"3 CHANGE TEAM NAME     ", 8, 28, "ENTER NEW TEAM NAME : ", &OwnerRecord::teamName},
};
static_assert(kTextChanges[0].label.size() == 23 && kTextChanges[1].label.size() == 27 &&
              kTextChanges[2].label.size() == 23);
static_assert(kTextChanges[1].prompt.size() == 29);

// The cursor of every question here: a tall block.
void askAt(Console& con, int row, int column) {
  con.moveCursor(row, column);
  con.setCursorShape(1, 31);
}

void show(Console& con, int row, int column, std::string_view text) {
  con.writeAt(row, column, text);
  con.endLine();
}

// Asks until the number picks an owner on file; the owner's slot.
int askOwnerSlot(Console& con, int ownerCount) {
  for (;;) {
    askAt(con, 2, 5);
    const float k = con.askNumber(kSearchPrompt, kPlainQuestion);
    if (k > static_cast<float>(ownerCount) || k <= 0) {
      con.clearScreen();
      con.tabTo(5);
      con.writeText(kNoRecordFound);
      con.endLine();
      show(con, 2, 5, kWideBlank);
    } else if (k < 1) {
      show(con, 4, 5, kNumbersOneTo20);
      show(con, 2, 5, kWideBlank);
    } else {
      // Team t is in slot t; a number halfway between two teams goes to the even one.
      return static_cast<int>(std::nearbyint(k));
    }
  }
}

void showChangeMenu(Console& con, const OwnerRecord& owner) {
  for (int row : {3, 5, 4}) show(con, row, 5, kWideBlank);
  con.writeAt(5, 5, kOwnerNumberLine);
  con.writeNumber(owner.teamNumber);
  con.endLine();
  for (const TextChange& c : kTextChanges) {
    con.writeAt(c.row, 5, c.label);
    con.writeText(owner.*c.field);
    con.endLine();
  }
  show(con, 9, 5, kNoMoreChanges);
}

// Asks for changes until the operator chooses 4.
void takeChanges(Console& con, OwnerRecord& owner) {
  for (;;) {
    show(con, 11, 5, kWideBlank);
    askAt(con, 11, 5);
    const float choice = con.askNumber(kChangePrompt, kPlainQuestion);
    if (choice == 4) return;
    const TextChange* change = nullptr;
    for (int n = 1; n <= 3; ++n)
      if (choice == static_cast<float>(n)) change = &kTextChanges[n - 1];
    if (!change) {
      show(con, 12, 5, kNumbersOneTo4);
      continue;
    }
    show(con, 12, 5, kWideBlank);
    askAt(con, 12, 5);
    owner.*change->field = con.askText(change->prompt, kPlainQuestion);
    // Only the width of a usual text is blanked: a longer old text keeps its tail on the
    // screen until it is cleared, though the record holds the new text alone.
    con.writeAt(change->row, change->valueColumn, kNarrowBlank);
    con.writeAt(change->row, change->valueColumn, owner.*change->field);
    con.endLine();
  }
}

}  // namespace

void updateOwners(Session& s) {
  Console& con = s.console;
  con.clearScreen();
  con.writeAt(10, 25, kReadingFiles);
  con.endLine();
  con.refresh();
  const int ownerCount = loadOwners(s);
  if (ownerCount == 0) {
    showNoRecords(s, kNoOwnersOption);
    return;
  }
  con.clearScreen();
  OwnerRecord& owner = s.owners[askOwnerSlot(con, ownerCount)];
  showChangeMenu(con, owner);
  takeChanges(con, owner);
  saveOwnersShowingProgress(s, ownerCount);
}

}  // namespace league
