// A whole session of the program over a damaged league: the input is the operator's keys and
// the four data files, separated by NUL bytes,
//
//   keys \0 OWNERMAS \0 TMPLAYER \0 TMSTATS.TMP \0 DAILYTOT.TMP
//
// and a file whose part is missing is not in the folder. The welcome screen and the main menu
// run until item 9 or until the keys run out. Every error a damaged file or a stray key can
// cause ends in the error trap's screen, so nothing may leave the main menu but the end of the
// keys: no exception, no crash, no hang.
//
// A master file the session wrote loads in full, and saving what it loads gives it back
// byte for byte: whatever the program read, what it writes is a sound file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/main_menu.h"
#include "fuzz_session.h"
#include "menu/master_files.h"

namespace {

using namespace league;

constexpr const char* kFileNames[] = {kOwnerMaster.name, kPlayerMaster.name, kStatsFile.name,
                                      kDailyTotalsFile.name};

// The master file as the session left it, when the session wrote it.
std::optional<std::string> writtenBySession(const fuzz::FuzzSession& f, const DataFile& file,
                                            const std::optional<std::string>& before) {
  std::optional<std::string> after = f.store.file(file.name);
  if (!after || after == before) return std::nullopt;
  return after;
}

void checkWrittenFiles(fuzz::FuzzSession& f, const std::optional<std::string>& owners,
                       const std::optional<std::string>& players) {
  Session& s = f.session;
  s.channels.closeAll();
  if (auto bytes = writtenBySession(f, kOwnerMaster, owners)) {
    int n = 0;
    fuzz::check(fuzz::trapped(s, [&] { n = loadOwners(s); }, {kErrPastEndOfFile}) == 0,
                "OWNERMAS as the program wrote it does not load");
    fuzz::check(ownerFileBytes(s.owners, n) == *bytes,
                "OWNERMAS as the program wrote it does not save the same");
  }
  if (auto bytes = writtenBySession(f, kPlayerMaster, players)) {
    int n = 0;
    fuzz::check(fuzz::trapped(s, [&] { n = loadPlayers(s); }, {kErrPastEndOfFile}) == 0,
                "TMPLAYER as the program wrote it does not load");
    fuzz::check(playerFileBytes(s.players, n, Split::kUpdate) == *bytes ||
                    playerFileBytes(s.players, n, Split::kEntry) == *bytes,
                "TMPLAYER as the program wrote it does not save the same");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz::FuzzSession f;

  const std::size_t keysEnd = std::min(input.find('\0'), input.size());
  for (char c : input.substr(0, keysEnd))
    f.keys.add(fuzz::keyOfByte(static_cast<unsigned char>(c)));
  std::size_t at = keysEnd;
  for (const char* name : kFileNames) {
    if (at >= input.size()) break;
    ++at;  // the separator
    const std::size_t end = std::min(input.find('\0', at), input.size());
    f.store.files[name] = std::string(input.substr(at, end - at));
    at = end;
  }

  const std::optional<std::string> owners = f.store.file(kOwnerMaster.name);
  const std::optional<std::string> players = f.store.file(kPlayerMaster.name);
  try {
    showWelcome(f.console);
    runMainMenu(f.session);
  } catch (const InputClosed&) {
    // The keys ran out: the operator walked away mid-dialogue.
  }
  checkWrittenFiles(f, owners, players);
  return 0;
}
