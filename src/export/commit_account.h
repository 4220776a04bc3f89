// What a commit changed in the league's records, in words, read from the files as they stood
// before it and after it: "SMITH (CHICAGO CUBS): owner 2 → 5", "stats JULY 4: 187 entries,
// owners' points +1,523". `league history` shows the account under each commit, and the
// season page's roster log is made of the lines that move a roster entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "league/data_files.h"

namespace league {

struct AccountLine {
  std::string text;
  // A roster entry added, taken away, given to another owner, or its code, name or club
  // changed.
  bool rosterMove = false;
  bool operator==(const AccountLine&) const = default;
};

// The account of the commit `what` that turned `before` into `after`. A file that cannot be
// read is said to be so; the account never fails.
std::vector<AccountLine> commitAccount(std::string_view what, const FolderState& before,
                                       const FolderState& after);

// 1523 as "1,523", -40 as "-40", 12.5 as "12.5"; with `sign`, a positive number gets "+".
std::string groupedNumber(float x, bool sign = false);

}  // namespace league
