#include "reports/print_menu.h"

namespace league {

void runPrintMenu(Session&) {}

}  // namespace league
