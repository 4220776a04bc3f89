#include "owners/phone_list.h"

namespace league {

void showOwnerPhoneList(Session&) {}

}  // namespace league
