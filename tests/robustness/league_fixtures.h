// Leagues on disk for the tests that run the real program: the master files of a league of a
// given size, a folder's files as a snapshot, the leftover temporaries of saves, a check that
// the files load through the league's own loaders, and the small file systems the disk tests
// mount.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace league::robustness {

// OWNERMAS with owners 1 to n (n at most 20) and their season points.
std::string ownersFile(int n);
// TMPLAYER with n players (n at most 200) of owners 1 to owners, spread over the major-league
// teams in no particular order, from a fixed seed. Player 1 is a batter ("R"); every fifth is
// a pitching staff.
std::string playersFile(int n, int owners);

// The names and bytes of the files of a folder (not of its subfolders).
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const std::string& folder);
// The temporaries a save leaves while it writes (names ending in ".tmp").
std::vector<std::string> temporaries(const std::string& folder);
void writeFile(const std::string& folder, const std::string& name, const std::string& bytes);
std::optional<std::string> readFile(const std::string& folder, const std::string& name);
// Removes every file of the folder.
void emptyFolder(const std::string& folder);

// Loads OWNERMAS and TMPLAYER of the folder as the program does: an empty text when both
// load, else what went wrong.
std::string loadFailure(const std::string& folder);

// What may happen in this process: mounting needs root and the right to mount.
struct MountPermission {
  bool allowed;
  std::string reason;  // why not, when not allowed
};
// Moves this process into a mount namespace of its own (once), so that whatever it mounts
// vanishes with it even if it dies, and says whether mounting is allowed.
MountPermission prepareMounts();

// A tmpfs of the given size mounted on a fresh folder; unmounted and removed when it ends.
class TinyFileSystem {
 public:
  explicit TinyFileSystem(long bytes);
  ~TinyFileSystem();
  TinyFileSystem(const TinyFileSystem&) = delete;
  TinyFileSystem& operator=(const TinyFileSystem&) = delete;

  const std::string& path() const { return path_; }
  // Remounts it read-only or writable again; false (with errno set) when the kernel refuses.
  bool remount(bool readOnly);
  // Fills the free space with a filler file, then frees the pages for spare bytes; the
  // filler's name does not look like a league file.
  void fill(long spare);

 private:
  std::string path_;
  bool mounted_ = false;
};

}  // namespace league::robustness
