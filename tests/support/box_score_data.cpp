/*
 * Reads a test's data file whole from under LEAGUE_TEST_DATA; one that cannot be opened throws
 * with its name, so it is not mistaken for an empty file.
 */
#include "support/box_score_data.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace league::testing {

std::string boxScoreDataPath(const std::string& name) {
  return std::string(LEAGUE_TEST_DATA) + "/boxscores/" + name;
}

std::string boxScoreData(const std::string& name) {
  std::ifstream in(boxScoreDataPath(name), std::ios::binary);
  if (!in) throw std::runtime_error("no test data " + name);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace league::testing
