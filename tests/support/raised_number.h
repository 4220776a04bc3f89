// The error number an action raises, or 0 when it raises none.
//
//   EXPECT_EQ(raisedNumber([&] { store.readAll("MISSING"); }), kErrFileNotFound);
#pragma once

#include <utility>

#include "console/league_error.h"

namespace league {

template <typename Action>
int raisedNumber(Action&& action) {
  try {
    std::forward<Action>(action)();
  } catch (const LeagueError& e) {
    return e.number;
  }
  return 0;
}

}  // namespace league
