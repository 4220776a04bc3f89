// The real published box scores the tests read, in tests/data/boxscores/ (with their notices).
#pragma once

#include <string>

namespace league::testing {

// The folder of the data, and a file of it read whole ("retrosheet/TOR202407010.EBX").
std::string boxScoreDataPath(const std::string& name);
std::string boxScoreData(const std::string& name);

}  // namespace league::testing
