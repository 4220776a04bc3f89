/*
 * Words what a commit did to the league's files by comparing the folder's state before and after
 * it. commitAccount goes by the kind of commit: statistics and new-year commits get a single line,
 * while for the others the owner and player files are parsed, their records paired, and the
 * differences told in lines of detail under a summary. The bytes are compared first, so that for
 * those others an unchanged file is not parsed at all. A file that cannot be parsed is named as
 * such in place of its differences.
 */
#include "export/commit_account.h"

#include <algorithm>
#include <cmath>

#include "export/plain_number.h"
#include "league/journal/commit_name.h"
#include "league/record_format.h"

namespace league {
namespace {

constexpr std::string_view kArrow = " \xE2\x86\x92 ";  // →

// Null when the name is not in the state at all; a name may also be there with an empty optional,
// so callers test both before they use the bytes.
const std::optional<std::string>* fileIn(const FolderState& files, const char* name) {
  auto it = files.find(name);
  return it == files.end() ? nullptr : &it->second;
}

// A name not listed and one listed without contents count as the same, both being no file. A file
// of zero bytes is still a file, and differs from none.
bool sameFile(const FolderState& before, const FolderState& after, const char* name) {
  const std::optional<std::string>* a = fileIn(before, name);
  const std::optional<std::string>* b = fileIn(after, name);
  if (!a || !*a) return !b || !*b;
  return b && *b && **a == **b;
}

// A master file read as the standard load reads it: up to the terminator, or the end of the
// table. Nothing when it cannot be read; a file that does not exist has no records.
std::optional<std::vector<OwnerRecord>> ownersIn(const FolderState& files) {
  std::vector<OwnerRecord> owners;
  const std::optional<std::string>* bytes = fileIn(files, kOwnerMaster.name);
  if (!bytes || !*bytes) return owners;
  try {
    RecordReader in(**bytes);
    for (int slot = 1; slot <= kMaxOwners; ++slot) {
      OwnerRecord o = readOwnerRecord(in);
      if (o.teamNumber == 0) break;
      owners.push_back(std::move(o));
    }
  } catch (const LeagueError&) {
    // The records read before the failure are dropped too; a partial list would make the
    // comparison report the rest as taken away.
    return std::nullopt;
  }
  return owners;
}

// Works as ownersIn does, with an owner number of 0 as the end mark.
std::optional<std::vector<PlayerRecord>> playersIn(const FolderState& files) {
  std::vector<PlayerRecord> players;
  const std::optional<std::string>* bytes = fileIn(files, kPlayerMaster.name);
  if (!bytes || !*bytes) return players;
  try {
    RecordReader in(**bytes);
    for (int slot = 1; slot <= kMaxPlayers; ++slot) {
      PlayerRecord p = readPlayerRecord(in);
      if (p.ownerNumber == 0) break;
      players.push_back(std::move(p));
    }
  } catch (const LeagueError&) {
    return std::nullopt;
  }
  return players;
}

// The entries of TMSTATS.TMP: records laid out like a player's, up to the end of the file.
// An entry cut short at the end is not counted.
int statsEntries(const FolderState& files) {
  const std::optional<std::string>* bytes = fileIn(files, kStatsFile.name);
  if (!bytes || !*bytes) return 0;
  RecordReader in(**bytes);
  int n = 0;
  try {
    // A terminator (the daily report appends one before it reads) ends the entries. Only
    // the owner's number is read as a number: the count needs no other.
    while (in.readNumber() != 0) {
      // The ten fields are passed over as text, so that one which is not a number does not end the
      // count.
      for (int field = 0; field < 10; ++field) in.readText();
      ++n;
    }
  } catch (const LeagueError&) {
  }
  // Reached from the terminator and from a failed read alike; both keep the entries counted so
  // far.
  return n;
}

// Only 1 takes the singular: "1 entry", but "0 entries".
std::string counted(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string number(float x) {
  return plainNumber(x);
}

std::string playerLabel(const PlayerRecord& p) {
  return p.playerName + " (" + p.mlbTeam + ")";
}

// Helps to recognise an entry whose name, club or owner was edited. Two entries that both have no
// totals yet match as well, so on its own it is the weakest of the rules in comparePlayers.
bool sameTotals(const PlayerRecord& a, const PlayerRecord& b) {
  return a.runs == b.runs && a.hits == b.hits && a.rbi == b.rbi && a.homeRuns == b.homeRuns &&
         a.walks == b.walks && a.atBatsOrStrikeouts == b.atBatsOrStrikeouts &&
         a.totalPoints == b.totalPoints;
}

// What the two owner files differ in.
struct OwnerChanges {
  std::vector<AccountLine> lines;
  std::size_t changed = 0;                   // owners added, taken away or changed
  double pointsBefore = 0, pointsAfter = 0;  // of the owners in both
  std::size_t pointsOnly = 0;                // owners whose season points alone changed
};

// Owners are paired by team number alone, so a changed number shows as one owner added and another
// taken away. Lines follow the order of the new file, with the owners taken away at the end.
OwnerChanges compareOwners(const std::vector<OwnerRecord>& before,
                           const std::vector<OwnerRecord>& after) {
  OwnerChanges c;
  auto find = [](const std::vector<OwnerRecord>& in, float team) -> const OwnerRecord* {
    for (const OwnerRecord& o : in)
      if (o.teamNumber == team) return &o;
    return nullptr;
  };
  for (const OwnerRecord& a : after) {
    const OwnerRecord* b = find(before, a.teamNumber);
    if (!b) {
      c.lines.push_back(
          {a.ownerName + " (" + a.teamName + ") added as owner " + number(a.teamNumber)});
      ++c.changed;
      continue;
    }
    // Points gained or lost by owners on file before and after; a new owner's are his own.
    c.pointsBefore += b->seasonPoints;
    c.pointsAfter += a.seasonPoints;
    // Comes after the sums: an unchanged owner has added the same to both, which leaves the
    // difference as it was.
    if (*b == a) continue;
    ++c.changed;
    std::vector<std::string> parts;
    if (b->ownerName != a.ownerName)
      parts.push_back("owner name " + b->ownerName + std::string(kArrow) + a.ownerName);
    if (b->teamName != a.teamName)
      parts.push_back("team name " + b->teamName + std::string(kArrow) + a.teamName);
    // The number itself is for the league's members only.
    if (b->telephone != a.telephone) parts.push_back("telephone changed");
    // None of the three fields above differs, so there is no line to write; the points show only
    // through the two sums.
    if (parts.empty()) {
      ++c.pointsOnly;
      continue;
    }
    // The old name heads the line, so a renamed owner is found under the name the reader knew.
    std::string line = b->ownerName + ": ";
    for (std::size_t i = 0; i < parts.size(); ++i) line += (i ? ", " : "") + parts[i];
    c.lines.push_back({line});
  }
  // The loop above sees only owners in the new file. Those found here stay out of the points sums,
  // as new owners do.
  for (const OwnerRecord& b : before)
    if (!find(after, b.teamNumber)) {
      c.lines.push_back(
          {b.ownerName + " (" + b.teamName + "), owner " + number(b.teamNumber) + ", taken away"});
      ++c.changed;
    }
  return c;
}

struct PlayerChanges {
  std::vector<AccountLine> lines;
  std::size_t changed = 0;     // entries added, taken away or changed
  std::size_t totalsOnly = 0;  // entries whose season totals alone changed
};

// b is the entry before the commit and a the one after, the reverse of their alphabetical order.
void describePlayer(PlayerChanges& c, const PlayerRecord& b, const PlayerRecord& a) {
  if (b == a) return;
  ++c.changed;
  std::vector<std::string> parts;
  if (b.ownerNumber != a.ownerNumber)
    parts.push_back("owner " + number(b.ownerNumber) + std::string(kArrow) + number(a.ownerNumber));
  if (b.positionCode != a.positionCode)
    parts.push_back("code " + b.positionCode + std::string(kArrow) + a.positionCode);
  if (b.playerName != a.playerName)
    parts.push_back("name " + b.playerName + std::string(kArrow) + a.playerName);
  if (b.mlbTeam != a.mlbTeam)
    parts.push_back("club " + b.mlbTeam + std::string(kArrow) + a.mlbTeam);
  if (parts.empty()) {
    // Counted in changed too; commitAccount reports these as one number instead of a line for each
    // player.
    ++c.totalsOnly;
    return;
  }
  std::string line = playerLabel(b) + ": ";
  for (std::size_t i = 0; i < parts.size(); ++i) line += (i ? ", " : "") + parts[i];
  c.lines.push_back({line, true});
}

// The entries of the two player files paired up: first those that are the same record, then
// those with the same name and club, the same name, the same club, owner and code, and at last
// those left, in file order. An entry left without a partner was added or taken away.
PlayerChanges comparePlayers(const std::vector<PlayerRecord>& before,
                             const std::vector<PlayerRecord>& after) {
  PlayerChanges c;
  // partnerOf holds, for each new entry, the index of its old one, or -1. taken keeps an old entry
  // from being paired twice.
  std::vector<int> partnerOf(after.size(), -1);
  std::vector<bool> taken(before.size(), false);
  using Same = bool (*)(const PlayerRecord&, const PlayerRecord&);
  // Ordered from strict to loose. The looser ones catch edits: a new owner, then a new club, then
  // a corrected name, and last an entry recognised by its totals alone.
  const Same rules[] = {
      [](const PlayerRecord& a, const PlayerRecord& b) { return a == b; },
      [](const PlayerRecord& a, const PlayerRecord& b) {
        return a.playerName == b.playerName && a.mlbTeam == b.mlbTeam &&
               a.ownerNumber == b.ownerNumber;
      },
      [](const PlayerRecord& a, const PlayerRecord& b) {
        return a.playerName == b.playerName && a.mlbTeam == b.mlbTeam;
      },
      [](const PlayerRecord& a, const PlayerRecord& b) {
        return a.playerName == b.playerName && a.ownerNumber == b.ownerNumber && sameTotals(a, b);
      },
      [](const PlayerRecord& a, const PlayerRecord& b) {
        return a.mlbTeam == b.mlbTeam && a.ownerNumber == b.ownerNumber && sameTotals(a, b);
      },
      [](const PlayerRecord& a, const PlayerRecord& b) { return sameTotals(a, b); },
  };
  // Equal records first, quickly: most commits leave most entries as they were, in order.
  for (std::size_t i = 0; i < after.size() && i < before.size(); ++i)
    if (after[i] == before[i]) {
      partnerOf[i] = static_cast<int>(i);
      taken[i] = true;
    }
  // A rule goes through all the entries before the next one starts, so a loose match cannot take
  // an old entry that a stricter rule would give to a later one. Among equal candidates the first
  // free one in file order wins.
  for (Same same : rules)
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (partnerOf[i] >= 0) continue;
      for (std::size_t j = 0; j < before.size(); ++j)
        if (!taken[j] && same(before[j], after[i])) {
          partnerOf[i] = static_cast<int>(j);
          taken[j] = true;
          break;
        }
    }
  for (std::size_t i = 0; i < after.size(); ++i) {
    const PlayerRecord& a = after[i];
    if (partnerOf[i] >= 0) {
      describePlayer(c, before[static_cast<std::size_t>(partnerOf[i])], a);
      continue;
    }
    // No rule found a partner, not even by totals. A player replaced by one with other totals
    // therefore counts as two changes: one added here, one taken away below.
    ++c.changed;
    c.lines.push_back(
        {playerLabel(a) + " added for owner " + number(a.ownerNumber) + ", code " + a.positionCode,
         true});
  }
  for (std::size_t j = 0; j < before.size(); ++j)
    if (!taken[j]) {
      ++c.changed;
      c.lines.push_back(
          {playerLabel(before[j]) + ", owner " + number(before[j].ownerNumber) + ", taken away",
           true});
    }
  return c;
}

// The sums are kept in double and narrowed only after the subtraction, so large totals do not
// swallow a small change. Gives 0 when no owners were compared.
float pointsChange(const OwnerChanges& c) {
  return static_cast<float>(c.pointsAfter - c.pointsBefore);
}

}  // namespace

// Puts commas into the whole part of plainNumber's text. For "-12345.5" the digits run from index
// 1 to 6; at index 3 three are left, so a comma goes in: "-12,345.5". With sign set a positive
// number gets a "+", zero none.
std::string groupedNumber(float x, bool sign) {
  std::string plain = plainNumber(x);
  std::string out;
  std::size_t start = 0;
  if (plain.starts_with("-")) {
    out = "-";
    start = 1;
  } else if (sign && x > 0) {
    out = "+";
  }
  std::size_t point = plain.find('.', start);
  std::size_t end = point == std::string::npos ? plain.size() : point;
  for (std::size_t i = start; i < end; ++i) {
    // The test against start keeps "-123" from becoming "-,123".
    if (i > start && (end - i) % 3 == 0) out += ',';
    out += plain[i];
  }
  out += plain.substr(end);
  return out;
}

std::vector<AccountLine> commitAccount(std::string_view what, const FolderState& before,
                                       const FolderState& after) {
  std::vector<AccountLine> lines;
  const CommitKind kind = CommitName::read(what).kind();
  const bool ownersSame = sameFile(before, after, kOwnerMaster.name);
  const bool playersSame = sameFile(before, after, kPlayerMaster.name);

  std::optional<std::vector<OwnerRecord>> ownersBefore, ownersAfter;
  std::optional<std::vector<PlayerRecord>> playersBefore, playersAfter;
  // These two kinds need the owners even when the file did not change; left unread, the file would
  // be reported as one that cannot be read.
  if (!ownersSame || kind == CommitKind::kStats || kind == CommitKind::kNewYear) {
    ownersBefore = ownersIn(before);
    ownersAfter = ownersIn(after);
  }

  // Entries are counted in the state after the commit. The points change covers the owners on file
  // both before and after it.
  if (kind == CommitKind::kStats) {
    std::string line = std::string(what) + ": " +
                       counted(static_cast<std::size_t>(statsEntries(after)), "entry", "entries");
    if (ownersBefore && ownersAfter)
      line += ", owners' points " +
              groupedNumber(pointsChange(compareOwners(*ownersBefore, *ownersAfter)), true);
    else
      line += ", " + std::string(kOwnerMaster.name) + " cannot be read";
    lines.push_back({line});
    return lines;
  }

  if (kind == CommitKind::kNewYear) {
    // The counts describe the season put aside, so they come from the state before the commit.
    playersBefore = playersIn(before);
    if (!ownersBefore || !playersBefore) return {{"new year: the season before cannot be read"}};
    // A missing file reads as an empty list, so a folder without either file ends here. If only
    // one list is empty, the line below gives it as 0.
    if (ownersBefore->empty() && playersBefore->empty())
      return {{"new year: nothing to put aside"}};
    return {{"new year: " + counted(ownersBefore->size(), "owner", "owners") + " and " +
             counted(playersBefore->size(), "entry", "entries") + " put aside"}};
  }

  // Every other commit: what it changed in the owners and the roster.
  OwnerChanges owners;
  // Both stay empty when their file is unchanged or unreadable, so the tests further down add
  // nothing for them.
  PlayerChanges players;
  std::vector<std::string> unreadable;
  if (!ownersSame) {
    if (ownersBefore && ownersAfter)
      owners = compareOwners(*ownersBefore, *ownersAfter);
    else
      unreadable.push_back(kOwnerMaster.name);
  }
  if (!playersSame) {
    playersBefore = playersIn(before);
    playersAfter = playersIn(after);
    if (playersBefore && playersAfter)
      players = comparePlayers(*playersBefore, *playersAfter);
    else
      unreadable.push_back(kPlayerMaster.name);
  }

  // Pieces of the head line, joined with commas further down.
  std::vector<std::string> summary;
  const bool outside = kind == CommitKind::kChangedOutside;
  const bool undoOrRestore = kind == CommitKind::kUndo || kind == CommitKind::kRestore;
  if (outside) {
    std::vector<std::string> files;
    // Catches files that are new, changed, or now listed without contents.
    for (const auto& [name, bytes] : after)
      if (!sameFile(before, after, name.c_str())) files.push_back(name);
    // Adds those gone from the listing altogether; names still in it were dealt with above, so
    // none comes twice.
    for (const auto& [name, bytes] : before)
      if (!after.count(name) && bytes) files.push_back(name);
    std::string names;
    for (std::size_t i = 0; i < files.size(); ++i) names += (i ? " " : "") + files[i];
    if (!names.empty()) summary.push_back(names);
    if (owners.changed) summary.push_back(counted(owners.changed, "owner", "owners") + " changed");
    if (players.changed)
      summary.push_back(counted(players.changed, "entry", "entries") + " changed");
  } else {
    // Owners and players whose points or totals alone changed have no line of their own, so this
    // summary is the only place they show.
    if (pointsChange(owners) != 0)
      summary.push_back("owners' points " + groupedNumber(pointsChange(owners), true));
    if (players.totalsOnly)
      summary.push_back("season totals of " + counted(players.totalsOnly, "entry", "entries") +
                        " changed");
  }
  for (const std::string& name : unreadable) summary.push_back(name + " cannot be read");

  // These kinds get a head line even with an empty summary, and then it is just the commit's own
  // text.
  if (outside || undoOrRestore) {
    std::string head(what);
    for (std::size_t i = 0; i < summary.size(); ++i) head += (i ? ", " : ": ") + summary[i];
    lines.push_back({head});
  } else if (!summary.empty()) {
    // Other commits leave their text out of the head and have no head when the summary is empty.
    // If there are no detail lines either, the result is empty.
    std::string head;
    for (std::size_t i = 0; i < summary.size(); ++i) head += (i ? ", " : "") + summary[i];
    lines.push_back({head});
  }
  // Detail follows the head, owners before players.
  for (AccountLine& l : owners.lines) lines.push_back(std::move(l));
  for (AccountLine& l : players.lines) lines.push_back(std::move(l));
  return lines;
}

}  // namespace league
