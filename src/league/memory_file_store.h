// A folder held in memory: for the reprint of an earlier day from the journal's bytes, the fuzz
// targets and the tests. A rewrite reaches the folder only when committed, as on disk; an
// append goes straight to the file. A missing file raises 53, as the real store does.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "league/data_files.h"
#include "league/file_store.h"

namespace league {

class MemoryFileStore : public FileStore {
 public:
  MemoryFileStore() = default;
  // The folder as a state gives it: a file that does not exist there is missing here.
  explicit MemoryFileStore(const FolderState& state);

  // The folder's files by name; tests and fuzz targets read and set them directly.
  std::map<std::string, std::string> files;

  std::string readAll(const std::string& name) override;
  std::unique_ptr<FileWriter> rewrite(const std::string& name) override;
  // The folder in memory keeps no modes or owners to copy.
  std::unique_ptr<FileWriter> rewriteLike(const std::string& name, const std::string&) override {
    return rewrite(name);
  }
  std::unique_ptr<FileWriter> append(const std::string& name) override;
  bool exists(const std::string& name) override { return files.contains(name); }
  void remove(const std::string& name) override { files.erase(name); }

  std::optional<std::string> file(const std::string& name) const;

 protected:
  // Called with a file's bytes each time a write makes it grow (a rewrite's new bytes before
  // they are committed): a fuzz target bounds a file's size here.
  virtual void grew(const std::string& name, std::size_t size) {
    (void)name;
    (void)size;
  }

 private:
  class Writer;
};

}  // namespace league
