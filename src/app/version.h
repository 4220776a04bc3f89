// The program's version: the welcome screen shows it and `league --version` prints it.
#pragma once

#include <string_view>

namespace league {

inline constexpr std::string_view kProgramVersion = "2.01";

}  // namespace league
