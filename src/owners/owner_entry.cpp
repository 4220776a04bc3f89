#include "owners/owner_entry.h"

#include <string>

#include "menu/master_files.h"
#include "menu/message_screens.h"

namespace league {
namespace {

constexpr std::string_view kTeamNumberLabel = "THIS IS FANTASY TEAM NUMBER: ";
constexpr std::string_view kOwnerNamePrompt = "ENTER OWNER NAME: ";
constexpr std::string_view kTelephonePrompt = "ENTER OWNER TELEPHONE #: ";
constexpr std::string_view kTeamNamePrompt = "ENTER FANTASY TEAM NAME: ";
constexpr std::string_view kMorePrompt = "DO YOU WANT TO ENTER MORE  (Y/N) ";

// What is blanked between two owners: the number shown and the start of each answer. A longer
// answer keeps its tail on the screen until the next owner's answer covers it.
struct Blanking {
  int row;
  int column;
  int blanks;
};
constexpr Blanking kBetweenOwners[] = {
    {5, 31, 43}, {6, 20, 22}, {7, 28, 22}, {8, 29, 22}, {10, 4, 43},
};

// The four-line form of one owner, then the more-question; true when the operator wants more.
bool askOwner(Console& con, OwnerRecord& owner, int teamNumber) {
  owner.teamNumber = static_cast<float>(teamNumber);
  con.writeAt(5, 4, kTeamNumberLabel);
  con.writeNumber(owner.teamNumber);
  con.endLine();
  con.moveCursor(6, 4);
  owner.ownerName = con.askText(kOwnerNamePrompt, kPlainQuestion);
  con.moveCursor(7, 4);
  owner.telephone = con.askText(kTelephonePrompt, kPlainQuestion);
  con.moveCursor(8, 4);
  owner.teamName = con.askText(kTeamNamePrompt, kPlainQuestion);
  owner.seasonPoints = 0;
  con.moveCursor(10, 4);
  std::string more = con.askText(kMorePrompt, kPlainQuestion);
  return more != "N" && more != "n";
}

void blankOwnerForm(Console& con) {
  for (const Blanking& b : kBetweenOwners) {
    con.writeAt(b.row, b.column, std::string(static_cast<std::size_t>(b.blanks), ' '));
    con.endLine();
  }
}

}  // namespace

void enterOwners(Session& s) {
  Console& con = s.console;
  con.clearScreen();
  std::optional<int> firstFree = entryLoadOwners(s);
  if (!firstFree) {
    showFileFull(s);
    return;
  }
  // Each new owner's team number is its slot, so team t stays in slot t.
  int slot = *firstFree;
  while (askOwner(con, s.owners[slot], slot) && slot < kMaxOwners) {
    blankOwnerForm(con);
    ++slot;
  }
  saveOwnersShowingProgress(s, slot);
}

}  // namespace league
