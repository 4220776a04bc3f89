#include "owners/owner_entry.h"

namespace league {

void enterOwners(Session&) {}

}  // namespace league
