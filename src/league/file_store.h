// The folder that holds the league's files. Every operation raises the system's file error
// numbers as a LeagueError: 53 file not found, 61 disk full, 70 write-protected, 71 not ready,
// and 100 + errno for anything else.
//
// A rewrite never touches the old file until the new one is complete: the new bytes go to a
// temporary file beside it, which commit() puts in place. A rewrite that is destroyed before
// commit() leaves the old file as it was and no temporary file behind.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace league {

class FileWriter {
 public:
  virtual ~FileWriter() = default;
  virtual void write(std::string_view bytes) = 0;
  // Makes everything written durable on disk. For a rewrite the new file is complete but not
  // yet in place; several rewrites can be finished first and committed together.
  virtual void finish() = 0;
  // Finishes if not yet done; a rewrite then replaces the old file. The writer is closed.
  virtual void commit() = 0;
};

class FileStore {
 public:
  virtual ~FileStore() = default;
  // The whole file; 53 if it does not exist.
  virtual std::string readAll(const std::string& name) = 0;
  // A crash-safe rewrite of the whole file (created if missing).
  virtual std::unique_ptr<FileWriter> rewrite(const std::string& name) = 0;
  // Appends to the file (created if missing); each write goes straight to the file.
  virtual std::unique_ptr<FileWriter> append(const std::string& name) = 0;
  virtual bool exists(const std::string& name) = 0;
};

// The system's error number for a failed file operation's errno.
int fileErrorNumber(int errnoValue);

}  // namespace league
