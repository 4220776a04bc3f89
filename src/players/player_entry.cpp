#include "players/player_entry.h"

namespace league {

void enterPlayers(Session&) {}

}  // namespace league
