// A row of the screen model as the tests compare it: its text without the trailing blanks.
#pragma once

#include <string>

#include "console/screen.h"

namespace league::testing {

inline std::string trimmedRow(const Screen& screen, int r) {
  std::string s = screen.rowText(r);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace league::testing
