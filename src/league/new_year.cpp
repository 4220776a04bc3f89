#include "league/new_year.h"

#include "league/master_files.h"

namespace league {
namespace {

constexpr std::string_view kWarning = "ALL OLD TEAM FILES WILL BE LOST";
constexpr std::string_view kConfirm = "ARE YOU SURE YOU WANT A NEW YEAR (Y/N)";
constexpr std::string_view kCreating = "CREATING FILES FOR NEW YEAR";
constexpr std::string_view kPressEnter = "PRESS ENTER TO CONTINUE";

// Asks until the answer is Y, y, N or n; true for a yes.
bool confirmed(Console& con) {
  for (;;) {
    con.clearScreen();
    con.setColours(kLightRed, kBlue);
    con.writeAt(10, 10, kWarning);
    con.endLine();
    con.endLine();
    con.setColours(kYellow, kBlue);
    std::string answer = con.askText(kConfirm, kPlainQuestion);
    if (answer == "N" || answer == "n") return false;
    if (answer == "Y" || answer == "y") return true;
  }
}

}  // namespace

void newYear(Session& s) {
  Console& con = s.console;
  if (!confirmed(con)) return;
  con.clearScreen();
  con.writeAt(10, 15, kCreating);
  con.endLine();
  // Both files go in place together only once both are complete, so a failure leaves the
  // old season whole.
  s.channels.openForWriting(kOwnerMaster);
  s.channels.write(kOwnerMaster, kOwnerTerminatorLine);
  s.channels.openForWriting(kPlayerMaster);
  s.channels.write(kPlayerMaster, kPlayerTerminatorLine);
  s.channels.finish(kOwnerMaster);
  s.channels.finish(kPlayerMaster);
  s.channels.close(kOwnerMaster);
  s.channels.close(kPlayerMaster);
  con.writeAt(11, 15, kPressEnter);
  con.endLine();
  con.waitKey();
}

}  // namespace league
