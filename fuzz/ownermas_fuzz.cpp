// Arbitrary bytes as OWNERMAS, through everything that reads it: the standard load and the
// entry load, the owner totals report on the screen and on the printer, and the telephone
// list. Each ends normally or with error 62 (the file ends too soon), never otherwise.
//
// A file that loads, saved as the program saves it, loads to the same owners; saving those
// gives the same bytes again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_session.h"
#include "menu/master_files.h"
#include "owners/phone_list.h"
#include "reports/owner_totals.h"

namespace {

using namespace league;
using league::fuzz::check;

constexpr int kKeys = 1000;

std::vector<OwnerRecord> loadedOwners(const Session& s, int n) {
  std::vector<OwnerRecord> owners;
  for (int slot = 1; slot <= n; ++slot) owners.push_back(s.owners[slot]);
  return owners;
}

void checkRoundTrip(fuzz::FuzzSession& f, int n) {
  Session& s = f.session;
  std::vector<OwnerRecord> first = loadedOwners(s, n);
  for (OwnerRecord& o : first) {
    check(o.teamNumber != 0, "a loaded owner with team number 0");
    o.ownerName = fuzz::asWritten(o.ownerName);
    o.telephone = fuzz::asWritten(o.telephone);
    o.teamName = fuzz::asWritten(o.teamName);
  }
  const std::string saved = ownerFileBytes(s.owners, n);
  f.store.files[kOwnerMaster.name] = saved;
  int again = 0;
  check(fuzz::trapped(s, [&] { again = loadOwners(s); }, {}) == 0, "a saved file does not load");
  check(again == n, "a saved file loads a different number of owners");
  check(loadedOwners(s, again) == first, "a saved file loads different owners");
  check(ownerFileBytes(s.owners, again) == saved, "saving a saved file changes it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::FuzzSession f;
  Session& s = f.session;
  f.keys.repeat(kKeyEnter, kKeys);
  f.store.files[kOwnerMaster.name] = bytes;

  int n = 0;
  const int loadError = fuzz::trapped(s, [&] { n = loadOwners(s); }, {kErrPastEndOfFile});
  if (loadError == 0) check(n >= 0 && n <= kMaxOwners, "an owner count outside the table");

  // The entry load reads the same records: it fails where the standard load fails, and
  // otherwise offers the slot after the last owner, or nothing once the file is full.
  std::optional<int> free;
  const int entryError = fuzz::trapped(s, [&] { free = entryLoadOwners(s); }, {kErrPastEndOfFile});
  check(entryError == loadError, "the entry load and the standard load disagree");
  if (loadError == 0) {
    check(free == (n < kMaxOwners ? std::optional<int>(n + 1) : std::nullopt),
          "the entry load offers the wrong slot");
  }

  for (Destination to : {Destination::kScreen, Destination::kPrinter}) {
    f.store.files[kOwnerMaster.name] = bytes;
    fuzz::trapped(s, [&] { reportOwnerTotals(s, to); }, {kErrPastEndOfFile});
    check(f.store.file(kOwnerMaster.name) == bytes, "a report changed OWNERMAS");
  }
  fuzz::trapped(s, [&] { showOwnerPhoneList(s); }, {kErrPastEndOfFile});
  check(f.store.files.size() == 1, "a report created a file");

  if (loadError == 0) {
    f.store.files[kOwnerMaster.name] = bytes;
    fuzz::trapped(s, [&] { n = loadOwners(s); }, {});
    checkRoundTrip(f, n);
  }
  return 0;
}
