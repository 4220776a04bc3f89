/*
 * Builds the league folders the robustness tests run against and reads them back for comparison.
 * The generated master files depend only on their arguments, and folder contents are taken as maps
 * from file name to bytes, so two states can be compared with plain equality. A load check runs
 * the menu's own loaders over a folder and turns their error into text. For disk trouble there is
 * a small tmpfs that can be made read-only or filled; prepareMounts has to succeed before one is
 * created, so that its mount stays in a private namespace.
 */
#include "robustness/league_fixtures.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "console/console.h"
#include "console/display.h"
#include "league/posix_file_store.h"
#include "menu/master_files.h"
#include "menu/session.h"
#include "printer/printer.h"
#include "support/test_session.h"

namespace league::robustness {
namespace {

// playersFile picks from this list by index, so adding, removing or moving a name changes the
// files it generates.
constexpr const char* kTeams[] = {
    "ATLANTA BRAVES",    "BALTIMORE ORIOLES", "BOSTON RED SOX",     "CALIFORNIA ANGELS",
    "CHICAGO CUBS",      "CHICAGO WHITE SOX", "CINCINNATI REDS",    "CLEVELAND INDIANS",
    "DETROIT TIGERS",    "HOUSTON ASTROS",    "KANSAS CITY ROYALS", "L.A. DODGERS",
    "MILWAUKEE BREWERS", "MINNESOTA TWINS",   "MONTREAL EXPOS",     "N.Y. METS",
    "N.Y. YANKEES",      "OAKLAND A'S",       "PHILA. PHILLIES",    "PITTSBURG PIRATES",
    "ST.LOUIS CARDS",    "SAN DIEGO PADRES",  "SAN FRAN. GIANTS",   "SEATTLE MARINERS",
    "TEXAS RANGERS",     "TORONTO BLUE JAYS"};

// The loaders read no keys.
class NoKeys : public KeySource {
 public:
  // A loader that did ask for a key would end with this exception instead of waiting for ever.
  int waitKey() override { throw InputClosed(1); }
  std::optional<int> pollKey() override { return std::nullopt; }
};

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

// Numbers run from 1 and match the slots: owner 2 is "OWNER 2", "555-1002", "TEAM 2" with 20 as
// the last field.
std::string ownersFile(int n) {
  OwnerTable owners;
  for (int t = 1; t <= n; ++t) {
    owners[t] = OwnerRecord{static_cast<float>(t), "OWNER " + std::to_string(t),
                            "555-" + std::to_string(1000 + t), "TEAM " + std::to_string(t),
                            static_cast<float>(10 * t)};
  }
  return ownerFileBytes(owners, n);
}

// The fixed seed makes equal arguments give equal bytes. Owners are dealt in turn, so with 3
// owners slots 1 to 4 go to 1, 2, 3, 1; owners must not be zero, as it is a divisor.
std::string playersFile(int n, int owners) {
  std::mt19937 random(20240611);
  PlayerTable players;
  for (int slot = 1; slot <= n; ++slot) {
    PlayerRecord& p = players[slot];
    p.ownerNumber = static_cast<float>(1 + (slot - 1) % owners);
    p.mlbTeam = kTeams[random() % std::size(kTeams)];
    // The test for five comes first, so slot 35 is a pitching staff although it also divides by
    // seven.
    if (slot % 5 == 0) {
      p.positionCode = "P";
      p.playerName = "PITCHING STAFF";
    } else {
      p.positionCode = slot % 7 == 0 ? "I" : "R";
      p.playerName = "PLAYER " + std::to_string(slot);
    }
    // Each slot takes eight draws from the one stream, the team included, so one more draw or
    // another order changes the later values too. The total is drawn like the rest and does not
    // add up from them.
    p.runs = static_cast<float>(random() % 40);
    p.hits = static_cast<float>(random() % 90);
    p.rbi = static_cast<float>(random() % 50);
    p.homeRuns = static_cast<float>(random() % 12);
    p.walks = static_cast<float>(random() % 30);
    p.atBatsOrStrikeouts = static_cast<float>(random() % 300);
    p.totalPoints = static_cast<float>(random() % 500);
  }
  return playerFileBytes(players, n, Split::kUpdate);
}

Snapshot snapshot(const std::string& folder) {
  Snapshot files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    // Matching the prefix also leaves out SQLite's side files, such as LEAGUE.DB-journal.
    const std::string name = entry.path().filename().string();
    // The journal is judged by the files it puts in place, not by its own bytes.
    if (name.starts_with("LEAGUE.DB")) continue;
    // A file that cannot be opened is recorded as empty, not left out.
    files[name] = readFile(folder, name).value_or("");
  }
  return files;
}

std::vector<std::string> temporaries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The match is case-sensitive, so the league's own DAILYTOT.TMP is not counted.
    if (name.ends_with(".tmp")) names.push_back(name);
  }
  return names;
}

void writeFile(const std::string& folder, const std::string& name, const std::string& bytes) {
  std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails only then is still caught by the check
  // below.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + folder + "/" + name);
}

std::optional<std::string> readFile(const std::string& folder, const std::string& name) {
  std::ifstream in(folder + "/" + name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void emptyFolder(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::filesystem::remove_all(entry.path());
  }
}

// An empty result means both master files loaded. Only a LeagueError becomes text; other
// exceptions reach the caller.
std::string loadFailure(const std::string& folder) {
  PosixFileStore store(folder);
  league::testing::TestSession<NoKeys> test(store);
  try {
    loadOwners(test.session);
    loadPlayers(test.session);
  } catch (const LeagueError& e) {
    return "error " + std::to_string(e.number) + ": " + e.what();
  }
  return {};
}

MountPermission prepareMounts() {
  // The static runs this once per process and keeps the answer, refusals included. Programs forked
  // later inherit the namespace and so see the mounts.
  static const MountPermission permission = [] {
    if (::geteuid() != 0) return MountPermission{false, "not running as root"};
    if (::unshare(CLONE_NEWNS) != 0) {
      return MountPermission{false, std::string("no mount namespace: ") + std::strerror(errno)};
    }
    // Mounts made here must not travel back to the namespace this process came from.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return MountPermission{false, std::string("mounts stay shared: ") + std::strerror(errno)};
    }
    // A probe: some containers give root a namespace but no right to mount in it.
    char probe[] = "/tmp/league-mount-probe-XXXXXX";
    if (::mkdtemp(probe) == nullptr) return MountPermission{false, "no temporary folder"};
    bool ok = ::mount("tmpfs", probe, "tmpfs", 0, "size=64k") == 0;
    std::string reason = ok ? "" : std::string("mount refused: ") + std::strerror(errno);
    if (ok) ::umount2(probe, MNT_DETACH);
    ::rmdir(probe);
    return MountPermission{ok, reason};
  }();
  return permission;
}

TinyFileSystem::TinyFileSystem(long bytes) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/league-tmpfs-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) fail("mkdtemp");
  path_ = buffer.data();
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  // A constructor that throws gets no destructor call, so the folder is removed here.
  if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    ::rmdir(path_.c_str());
    fail("mount tmpfs on " + path_);
  }
  mounted_ = true;
}

TinyFileSystem::~TinyFileSystem() {
  // The mount must go before the folder can be removed; detaching works even while something still
  // has a file open there.
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  ::rmdir(path_.c_str());
}

bool TinyFileSystem::remount(bool readOnly) {
  unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
  // Going read-only fails while a file on the mount is open for writing; errno then tells the
  // caller why.
  return ::mount("tmpfs", path_.c_str(), "tmpfs", flags, nullptr) == 0;
}

void TinyFileSystem::fill(long spare) {
  const std::string filler = path_ + "/filler.bin";
  int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("create " + filler);
  const std::string block(4096, 'x');
  for (;;) {
    ssize_t n = ::write(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    // A short write means the space ran out partway through the block.
    if (n < static_cast<ssize_t>(block.size())) break;
  }
  ::fsync(fd);
  struct stat st;
  ::fstat(fd, &st);
  // Pages are what a tmpfs counts: giving back whole pages gives back that much room.
  const long pages = (static_cast<long>(st.st_size) + 4095) / 4096;
  // The spare room is rounded up to whole pages: with a filler of 1024 pages, a spare of 5000
  // bytes gives back 2 and keeps 1022. A spare larger than the filler empties it.
  const long keep = std::max<long>(0, pages - (spare + 4095) / 4096);
  if (::ftruncate(fd, keep * 4096) != 0) fail("truncate " + filler);
  ::close(fd);
}

}  // namespace league::robustness
