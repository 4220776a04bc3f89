/*
 * Lists the owners on the screen after loading the session's owner table. Slots 1 up to the loaded
 * count each become one line through the template shared with the owners-and-players report, and a
 * key press ends the screen. With no first owner on file, the no-records screen takes the list's
 * place.
 */
#include "owners/phone_list.h"

#include <string>

#include "console/line_template.h"
#include "menu/master_files.h"
#include "menu/message_screens.h"

namespace league {
namespace {

constexpr std::string_view kReadingFiles = " READING FILES";
constexpr std::string_view kOwnerHeading = "OWNR";
constexpr std::string_view kNumberHeading = "#";
constexpr std::string_view kNameHeading = "OWNER NAME";
constexpr std::string_view kTelephoneHeading = "TELEPHONE NUMBER";
const std::string kRule(78, '-');
constexpr std::string_view kPressAnyKey = "PRESS ANY KEY TO CONTINUE";
constexpr int kNoOwnersOption = 2;

}  // namespace

// Every owner in team-number order under a two-line heading; the list does not pause, so
// with 19 or 20 owners the heading scrolls off the top.
void showOwnerPhoneList(Session& s) {
  Console& con = s.console;
  con.clearScreen();
  con.writeAt(10, 25, kReadingFiles);
  con.endLine();
  int n = loadOwners(s);
  // Owner entry stores each slot number as the team number, so an owner entered in slot 1 carries
  // 1, and 0 there is taken as no owners on file.
  if (s.owners[1].teamNumber == 0) {
    showNoRecords(s, kNoOwnersOption);
    return;
  }

  con.clearScreen();
  con.writeAt(1, 1, kOwnerHeading);
  con.endLine();
  con.tabTo(2);
  con.writeText(kNumberHeading);
  con.tabTo(6);
  con.writeText(kNameHeading);
  con.tabTo(26);
  con.writeText(kTelephoneHeading);
  con.endLine();
  con.writeText(kRule);
  con.endLine();
  for (int slot = 1; slot <= n; ++slot) {
    const OwnerRecord& owner = s.owners[slot];
    formatLine(
        kOwnerLineTemplate, [&con](const std::string& piece) { con.writeText(piece); },
        owner.teamNumber, owner.ownerName, owner.telephone);
    con.endLine();
  }

  con.endLine();
  con.tabTo(10);
  con.writeText(kPressAnyKey);
  con.endLine();
  con.waitKey();
}

}  // namespace league
