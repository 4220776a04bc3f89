// A fresh folder for one test, removed with everything in it when the TempDir ends.
//
//   TempDir dir;
//   dir.write("OWNERMAS", "...");
//   PosixFileStore store(dir.path());
//   EXPECT_EQ(dir.read("OWNERMAS"), "...");
//   EXPECT_EQ(dir.listing(), (std::vector<std::string>{"OWNERMAS"}));
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace league {

class TempDir {
 public:
  // Made with mkdtemp under $TMPDIR, or /tmp when it is not set.
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The full path of a file in the folder.
  std::string file(const std::string& name) const;
  // The file's bytes, or nothing if it does not exist.
  std::optional<std::string> read(const std::string& name) const;
  // Creates or replaces the file with exactly these bytes.
  void write(const std::string& name, std::string_view bytes) const;
  // The names of everything in the folder, sorted.
  std::vector<std::string> listing() const;

 private:
  std::string path_;
};

}  // namespace league
