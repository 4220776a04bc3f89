/*
 * Keeps files as strings in a map that its writers change by reference, so the store must outlive
 * them. A rewrite gathers bytes in its writer, and dropping it uncommitted discards them. An
 * append adds to the map entry at once.
 */
#include "league/memory_file_store.h"

#include <stdexcept>
#include <utility>

#include "console/league_error.h"

namespace league {

class MemoryFileStore::Writer : public FileWriter {
 public:
  Writer(MemoryFileStore& store, std::string name, bool replace)
      : store_(store), name_(std::move(name)), replace_(replace) {
    // Indexing creates a missing entry, so opening an append makes an empty file even if nothing
    // is ever written.
    if (!replace_) store_.files[name_];
  }

  void write(std::string_view bytes) override {
    // A writer is closed by its commit; writing to it then is a fault of the caller's.
    if (closed_) throw std::logic_error("a write after the file was committed");
    std::string& target = replace_ ? pending_ : store_.files[name_];
    target += bytes;
    // The size is the running total: writes of 3 and 4 bytes to a new file report 3, then 7.
    store_.grew(name_, target.size());
  }
  void finish() override {}
  void commit() override {
    // A second commit of a rewrite would otherwise move the spent buffer over the file just put in
    // place.
    if (closed_) return;
    if (replace_) store_.files[name_] = std::move(pending_);
    closed_ = true;
  }

 private:
  MemoryFileStore& store_;
  std::string name_;
  bool replace_;
  bool closed_ = false;
  std::string pending_;
};

MemoryFileStore::MemoryFileStore(const FolderState& state) {
  for (const auto& [name, bytes] : state)
    if (bytes) files[name] = *bytes;
}

std::string MemoryFileStore::readAll(const std::string& name) {
  auto it = files.find(name);
  if (it == files.end()) throw LeagueError(kErrFileNotFound);
  return it->second;
}

std::unique_ptr<FileWriter> MemoryFileStore::rewrite(const std::string& name) {
  return std::make_unique<Writer>(*this, name, true);
}

std::unique_ptr<FileWriter> MemoryFileStore::append(const std::string& name) {
  return std::make_unique<Writer>(*this, name, false);
}

std::optional<std::string> MemoryFileStore::file(const std::string& name) const {
  auto it = files.find(name);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

}  // namespace league
