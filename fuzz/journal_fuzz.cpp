// Arbitrary bytes as LEAGUE.DB, beside a league's four data files: the journal opened for
// reading (its history, its latest state, its unfinished run) and then the start-up's recovery,
// which rolls commits forward. Whatever the bytes, each either works or raises a LeagueError;
// nothing outside the folder is created, no file but the league's own and the journal's is
// made in it, and a journal refused as damaged leaves the four data files as they were.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "console/league_error.h"
#include "league/journal/folder_recovery.h"
#include "league/journal/journal.h"

namespace {

using namespace league;

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "journal_fuzz: %s\n", what);
  std::abort();
}

const std::string kOwners = "1,\"SMITH\",\"555\",\"SLUGGERS\",0\r\n0,\"\",\"\",\"\",0\r\n";
const std::string kPlayers = "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n";

std::set<std::string> names(const std::string& folder) {
  std::set<std::string> seen;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) seen.insert(e->d_name);
    ::closedir(d);
  }
  return seen;
}

void write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One folder inside one parent for the whole run, emptied for each input.
const std::string& parent() {
  static const std::string path = [] {
    const char* shm = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(shm) + "/league-journal-fuzz-XXXXXX";
    check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    return pattern;
  }();
  return path;
}

void empty(const std::string& folder) {
  for (const std::string& n : names(folder))
    if (n != "." && n != "..") ::unlink((folder + "/" + n).c_str());
}

bool allowed(const std::string& name) {
  if (name == "." || name == ".." || isJournalledFile(name)) return true;
  for (const char* n :
       {"LEAGUE.DB", "LEAGUE.DB-wal", "LEAGUE.DB-shm", "LEAGUE.DB-journal", "LEAGUE.DB-run"})
    if (name == n) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = parent() + "/league";
  ::mkdir(folder.c_str(), 0700);
  empty(folder);
  write(folder + "/LEAGUE.DB", std::string(reinterpret_cast<const char*>(data), size));
  write(folder + "/OWNERMAS", kOwners);
  write(folder + "/TMPLAYER", kPlayers);
  try {
    if (std::unique_ptr<Journal> j = Journal::openForReading(folder)) {
      j->history();
      j->latestState();
      j->unfinishedRun();
    }
  } catch (const LeagueError&) {
  }
  bool refused = false;
  try {
    recoverFolder(folder);
  } catch (const JournalDamaged&) {
    refused = true;
  } catch (const LeagueError&) {
  }
  check(names(parent()) == std::set<std::string>{".", "..", "league"},
        "a file was made outside the league's folder");
  for (const std::string& n : names(folder)) check(allowed(n), "an unknown file was made");
  if (refused) {
    check(read(folder + "/OWNERMAS") == kOwners, "a refused journal changed OWNERMAS");
    check(read(folder + "/TMPLAYER") == kPlayers, "a refused journal changed TMPLAYER");
    check(::access((folder + "/TMSTATS.TMP").c_str(), F_OK) != 0,
          "a refused journal made TMSTATS.TMP");
  }
  return 0;
}
