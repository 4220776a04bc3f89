#include "menu/new_year.h"

#include <memory>
#include <string>
#include <vector>

#include "menu/master_files.h"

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

// The season being replaced, kept beside the master files. Each copy is written out whole
// before any goes in place, and all of them are in place before the master files are emptied,
// so a failure on the way leaves OWNERMAS and TMPLAYER as they were and each copy either as
// it was or complete.
//
// A master file that does not exist yet has nothing to keep: its old copy, if any, stays. An
// OWNERMAS that holds no owners (only its terminator, as a new year leaves it) means the
// season is already gone; neither copy is replaced then, so a new year run again keeps the
// last real season. That is also what makes it safe to run the new year again after one that
// failed between putting the two empty files in place: OWNERMAS is empty by then, TMPLAYER
// still holds the old players, and both copies already hold the old season.
void keepOldSeason(FileStore& files) {
  struct Kept {
    DataFile file;
    std::string bytes;
  };
  std::vector<Kept> kept;
  // The league's club list stays for the new season; its copy is kept with the season's.
  for (const DataFile& file : {kOwnerMaster, kPlayerMaster, kClubFile})
    if (files.exists(file.name)) kept.push_back({file, files.readAll(file.name)});
  const bool noOwners = !kept.empty() && kept.front().file.channel == kOwnerMaster.channel &&
                        kept.front().bytes == kOwnerTerminatorLine;
  if (noOwners) return;

  std::vector<std::unique_ptr<FileWriter>> copies;
  for (const Kept& k : kept) {
    // A copy keeps its file's mode: a season kept from others' eyes stays so.
    copies.push_back(files.rewriteLike(backupName(k.file), k.file.name));
    copies.back()->write(k.bytes);
  }
  for (std::unique_ptr<FileWriter>& copy : copies) copy->finish();
  for (std::unique_ptr<FileWriter>& copy : copies) copy->commit();
}

}  // namespace

std::string backupName(const DataFile& file) {
  return std::string(file.name) += kBackupSuffix;
}

std::vector<std::string> rewrittenFiles() {
  std::vector<std::string> names;
  for (const DataFile& file : kDataFiles) names.push_back(file.name);
  for (const DataFile& file : {kOwnerMaster, kPlayerMaster, kClubFile})
    names.push_back(backupName(file));
  return names;
}

void newYear(Session& s) {
  Console& con = s.console;
  if (!confirmed(con)) return;
  con.clearScreen();
  con.writeAt(10, 15, kCreating);
  con.endLine();
  keepOldSeason(s.files);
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
  // The new season is in place before the screen says so.
  s.commits().commitSoFar();
  con.writeAt(11, 15, kPressEnter);
  con.endLine();
  con.waitKey();
}

}  // namespace league
