#include "stats/stats_entry.h"

namespace league {

void enterGameStats(Session&) {}

}  // namespace league
