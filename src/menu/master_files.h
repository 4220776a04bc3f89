// The menu's frame: loading the master files into their tables and saving them back.
//
// The standard load fills slots 1 to n with the file's records in file order; the slot after
// them receives the terminator when there is one. A file that ends before its terminator, or
// before the last usable slot is filled, raises error 62.
#pragma once

#include <optional>

#include "menu/session.h"

namespace league {

// The number of records loaded (0 is the caller's "no records" case).
int loadOwners(Session& s);
int loadPlayers(Session& s);

// The entry load of the adding functions: the first free slot, or nothing when the file
// already holds as many records as the table allows. The file is closed either way.
std::optional<int> entryLoadOwners(Session& s);
std::optional<int> entryLoadPlayers(Session& s);

// The standard save of slots 1 to n: every slot whose number is not 0, then the terminator.
void saveOwners(Session& s, int n);
void savePlayers(Session& s, int n, Split split);

// The whole file's bytes as the standard save writes them.
std::string ownerFileBytes(const OwnerTable& owners, int n);
std::string playerFileBytes(const PlayerTable& players, int n, Split split);

}  // namespace league
