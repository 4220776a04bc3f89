// The file channels. Each data file always uses the same channel; opening a channel
// that is already open raises error 55.
//
// A channel open for writing rewrites its file crash-safely: the new contents are put in
// place when the channel is closed. closeAll() is the error trap's: it abandons whatever is
// open, so an interrupted rewrite leaves the old file as it was.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "league/data_files.h"
#include "league/file_store.h"
#include "league/record_format.h"

namespace league {

class Channels {
 public:
  explicit Channels(FileStore& store) : store_(store) {}

  void openForReading(const DataFile& file);  // 53 if the file is missing
  void openForWriting(const DataFile& file);  // created, or replaced when closed
  void openForAppend(const DataFile& file);

  RecordReader& reader(const DataFile& file);
  void write(const DataFile& file, std::string_view bytes);

  bool isOpen(const DataFile& file) const { return slot(file).open; }
  // Closing a channel that is not open does nothing.
  void close(const DataFile& file);
  // For writers that must go in place together: finish every file first, then close each.
  void finish(const DataFile& file);
  void closeAll();

 private:
  struct Open {
    bool open = false;
    std::optional<RecordReader> reader;
    std::unique_ptr<FileWriter> writer;
  };
  Open& claim(const DataFile& file);
  Open& slot(const DataFile& file);
  const Open& slot(const DataFile& file) const;

  FileStore& store_;
  std::array<Open, kDataFiles.size()> open_{};
};

}  // namespace league
