// league teams: the league's club list, numbered as the team-list screens number it.
//
//   league teams            prints the list and says which it is
//   league teams --today    gives the league today's 30 clubs
//   league teams --1990     gives it back the built-in 26 of 1990 (CLUBLIST removed)
//   league teams --file F   gives it a list of the operator's own, one club a line
//
// Each change is one commit. In the same commit every roster entry whose club is in the new
// list under another text takes the new text (CALIFORNIA ANGELS becomes L.A. ANGELS), and the
// roster is then sorted by team and TMPLAYER rewritten as player entry rewrites it; totals,
// owners and the day's files are untouched. An entry whose team is no club of the new list is
// left as it is and named.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iomanip>

#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "app/commands/journal_lines.h"
#include "league/club_file.h"
#include "league/folder_lock.h"
#include "league/gap_exchange_sort.h"
#include "league/journal/commit_name.h"
#include "league/journal/recovered_files.h"
#include "league/posix_file_store.h"
#include "league/record_format.h"
#include "menu/headless_session.h"
#include "menu/master_files.h"

namespace league {
namespace {

constexpr std::string_view kUsage = "teams [--today | --1990 | --file FILE]";
constexpr std::string_view kFolderBusy =
    "league: another league program is already running in this folder";
// A club file of the operator's is read whole; anything longer is no list of 39 short lines.
constexpr std::size_t kMaxListFileBytes = 4096;

std::optional<std::string> checkTeamsArguments(const std::vector<std::string>& a) {
  if (a.empty()) return std::nullopt;
  if (a.size() == 1 && (a[0] == "--today" || a[0] == "--1990")) return std::nullopt;
  if (a[0] == "--file") {
    if (a.size() == 2 && !a[1].empty()) return std::nullopt;
    return std::string("teams: ") + (a.size() < 2
                                         ? "--file needs the name of a file, one club a line"
                                         : "--file takes one file");
  }
  if (a[0] == "--today" || a[0] == "--1990") return "teams: " + a[0] + " takes nothing after it";
  return "teams: unknown argument \"" + a[0] + "\"";
}

// The operator's file: one club a line (LF or CR LF). Nothing and a message on err when it
// cannot be read or holds no sound list.
std::optional<std::vector<std::string>> readListFile(const std::string& name, std::ostream& err) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int e = errno;
    err << "league: " << name << ": " << std::strerror(e) << '\n';
    return std::nullopt;
  }
  struct stat st {};
  std::string bytes;
  bool tooLong = false;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    err << "league: " << name << ": not a plain file\n";
    return std::nullopt;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      err << "league: " << name << ": " << std::strerror(e) << '\n';
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > kMaxListFileBytes) {
      tooLong = true;
      break;
    }
  }
  ::close(fd);
  if (tooLong) {
    err << "league: " << name << ": the file is longer than " << kMaxListFileBytes
        << " bytes: a list holds at most " << kMaxClubs << " clubs of at most "
        << kMaxClubTextLength << " characters\n";
    return std::nullopt;
  }
  std::vector<std::string> texts;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    texts.push_back(std::move(line));
    pos = end + 1;
  }
  if (const std::optional<ClubListFault> fault = clubListFault(texts)) {
    err << "league: " << name;
    if (fault->line > 0) err << ':' << fault->line;
    err << ": " << fault->reason << " (nothing changed)\n";
    return std::nullopt;
  }
  return texts;
}

void printList(const ClubList& list, std::ostream& out) {
  out << clubListKindText(list.kind()) << ", " << list.size() << " clubs:\n";
  for (std::size_t i = 0; i < list.size(); ++i)
    out << std::setw(4) << i + 1 << "  " << list[i].text << '\n';
}

// The text a roster entry's team takes in `to`: its own when it is one of `to`'s, the text
// of the club it names otherwise, nothing when it is no club of `to`.
std::optional<std::string> textIn(const ClubList& to, const std::string& team) {
  if (to.findText(team)) return team;
  if (const std::optional<std::size_t> club = to.find(team)) return to[*club].text;
  return std::nullopt;
}

struct Change {
  FolderState changes;
  std::vector<std::pair<std::string, std::string>> renamed;  // entry's line, from and to
  std::vector<std::string> unknown;                          // entries in no club of the list
};

std::string entryName(const PlayerRecord& p) {
  return p.playerName + " (owner " + std::to_string(static_cast<int>(p.ownerNumber)) + ")";
}

// The roster renamed to `to`, sorted and written as player entry writes it, when any entry's
// team text changes.
void renameRoster(FileStore& files, const ClubList& to, Change& change) {
  if (!files.exists(kPlayerMaster.name)) return;
  HeadlessSession headless(files);
  Session& s = headless.session;
  const int n = loadPlayers(s);
  bool any = false;
  for (int slot = 1; slot <= n; ++slot) {
    PlayerRecord& p = s.players[slot];
    const std::optional<std::string> text = textIn(to, p.mlbTeam);
    if (!text) {
      change.unknown.push_back(entryName(p) + ": \"" + p.mlbTeam + "\"");
    } else if (*text != p.mlbTeam) {
      change.renamed.emplace_back(entryName(p) + ": \"" + p.mlbTeam + "\"", *text);
      p.mlbTeam = *text;
      any = true;
    }
  }
  if (!any) return;
  GapExchangeSort(
      s.players, n, [](const PlayerRecord& p) -> const std::string& { return p.mlbTeam; },
      Order::kAscending);
  change.changes[kPlayerMaster.name] = playerFileBytes(s.players, n, Split::kEntry);
}

// The roster is the one file whose records the command reads.
std::string teamsErrorText(const LeagueError& e) {
  if (e.number == kErrPastEndOfFile)
    return "TMPLAYER ends before its last record: the file is damaged";
  return fileErrorText(e);
}

int showList(CommandContext& c) {
  PosixFileStore folder(c.folder);
  try {
    // The list as the folder's recovery will leave it, read beside a running program.
    std::unique_ptr<Journal> journal = Journal::openForReading(c.folder);
    RecoveredFiles files(journal.get(), folder);
    printList(loadClubList(files), c.out);
  } catch (const LeagueError& e) {
    c.err << "league: the league's club list cannot be read: " << teamsErrorText(e) << '\n';
    return kExitFailure;
  }
  return kExitSuccess;
}

int runTeams(CommandContext& c) {
  if (c.arguments.empty()) return showList(c);
  const std::string& how = c.arguments[0];
  std::optional<std::vector<std::string>> texts;
  if (how == "--file") {
    texts = readListFile(c.arguments[1], c.err);
    if (!texts) return kExitFailure;
  }
  const ClubList to = how == "--today"  ? todaysClubs()
                      : how == "--1990" ? builtIn1990Clubs()
                                        : clubListOf(*texts);

  std::optional<FolderLock> lock = FolderLock::acquire(c.folder);
  if (!lock) {
    c.err << kFolderBusy << '\n';
    return kExitFailure;
  }
  const std::string what =
      CommitName::clubList(how == "--file" ? "own list" : std::string_view(how).substr(2)).text();
  Change change;
  CommitResult result;
  try {
    result = commitToFolder(c.folder, [&](Journal&) -> std::optional<NewCommit> {
      PosixFileStore files(c.folder);
      change = {};
      // The league's list as it stands must be sound before it is replaced.
      (void)loadClubList(files);
      change.changes[kClubFile.name] = how == "--1990" ? FileBytes() : FileBytes(clubFileBytes(to));
      renameRoster(files, to, change);
      return NewCommit{what, change.changes};
    });
  } catch (const LeagueError& e) {
    c.err << "league: the club list was not changed: " << teamsErrorText(e) << '\n';
    return kExitFailure;
  }
  for (const auto& [entry, text] : change.renamed)
    c.out << "renamed " << entry << " to \"" << text << "\"\n";
  for (const std::string& entry : change.unknown)
    c.out << "left as it is, no club of the list: " << entry << '\n';
  if (result.number == 0) {
    c.out << "nothing to change: the league already has " << clubListKindText(to.kind()) << '\n';
    return kExitSuccess;
  }
  c.out << "the league now has " << clubListKindText(to.kind()) << ", " << to.size() << " clubs\n";
  return reportCommit(c.folder, result, c.out, c.err);
}

}  // namespace

const Command kTeamsCommand{
    "teams",
    kUsage,
    "print the league's club list, or give the league today's 30 clubs, the built-in 26 of "
    "1990 or a list of its own (renaming its roster entries' clubs)",
    false,  // the lock is taken for a change only: printing the list runs beside the program
    checkTeamsArguments,
    runTeams};

}  // namespace league
