/*
 * Moves the owner and player master files between their channels and the session's tables. Both
 * loads are templates that read record by record until keyOf gives 0, the mark of the terminator.
 * Each save opens its channel, writes the whole text in one call and closes it.
 */
#include "menu/master_files.h"

namespace league {
namespace {

float keyOf(const OwnerRecord& r) {
  return r.teamNumber;
}
float keyOf(const PlayerRecord& r) {
  return r.ownerNumber;
}
// The table argument is not used; its type alone picks the overload, so the templates serve both
// files.
OwnerRecord readRecord(RecordReader& in, const OwnerTable&) {
  return readOwnerRecord(in);
}
PlayerRecord readRecord(RecordReader& in, const PlayerTable&) {
  return readPlayerRecord(in);
}

template <typename Table>
int standardLoad(Session& s, Table& table, const DataFile& file, int usable) {
  s.channels.openForReading(file);
  // Stands when no terminator turns up among the first `usable` records; whatever follows them is
  // not read. With three owners and a terminator, slot 4 takes the terminator and the count
  // becomes 3.
  int count = usable;
  for (int slot = 1; slot <= usable; ++slot) {
    table[slot] = readRecord(s.channels.reader(file), table);
    if (keyOf(table[slot]) == 0) {
      count = slot - 1;
      break;
    }
  }
  s.channels.close(file);
  return count;
}

// A file already holding `usable` records is full. One with a record fewer takes exactly
// one more: its terminator lands in the last usable slot, which is then the first free one.
template <typename Table>
std::optional<int> entryLoad(Session& s, Table& table, const DataFile& file, int usable) {
  s.channels.openForReading(file);
  for (int slot = 1; slot <= usable; ++slot) {
    table[slot] = readRecord(s.channels.reader(file), table);
    if (keyOf(table[slot]) == 0) {
      s.channels.close(file);
      // The terminator's slot is the free one: three owners on file give 4, where the standard
      // load gives 3.
      return slot;
    }
  }
  s.channels.close(file);
  return std::nullopt;
}

}  // namespace

int loadOwners(Session& s) {
  return standardLoad(s, s.owners, kOwnerMaster, kMaxOwners);
}
int loadPlayers(Session& s) {
  return standardLoad(s, s.players, kPlayerMaster, kMaxPlayers);
}

std::optional<int> entryLoadOwners(Session& s) {
  return entryLoad(s, s.owners, kOwnerMaster, kMaxOwners);
}
std::optional<int> entryLoadPlayers(Session& s) {
  return entryLoad(s, s.players, kPlayerMaster, kMaxPlayers);
}

// Slots numbered 0 are skipped, so setting a record's number to 0 drops it from the saved file,
// and n = 0 gives the terminator alone. n may not exceed the table's 21 slots, or the subscript
// raises error 9.
std::string ownerFileBytes(const OwnerTable& owners, int n) {
  std::string bytes;
  for (int slot = 1; slot <= n; ++slot)
    if (owners[slot].teamNumber != 0) bytes += ownerRecordLine(owners[slot]);
  return bytes += kOwnerTerminatorLine;
}

std::string playerFileBytes(const PlayerTable& players, int n, Split split) {
  std::string bytes;
  for (int slot = 1; slot <= n; ++slot)
    if (players[slot].ownerNumber != 0) bytes += playerRecordLines(players[slot], split);
  return bytes += kPlayerTerminatorLine;
}

void saveOwners(Session& s, int n) {
  s.channels.openForWriting(kOwnerMaster);
  s.channels.write(kOwnerMaster, ownerFileBytes(s.owners, n));
  s.channels.close(kOwnerMaster);
}

void savePlayers(Session& s, int n, Split split) {
  s.channels.openForWriting(kPlayerMaster);
  s.channels.write(kPlayerMaster, playerFileBytes(s.players, n, split));
  s.channels.close(kPlayerMaster);
}

}  // namespace league
