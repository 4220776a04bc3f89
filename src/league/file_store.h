// The folder that holds the league's files. Every operation raises the system's file error
// numbers as a LeagueError: 53 file not found, 61 disk full, 70 write-protected, 71 not ready,
// kErrNotAPlainFile for something other than a plain file of a league's size in a file's place,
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
  // A crash-safe rewrite of the whole file (created if missing). The new file keeps the old
  // one's mode (and, where the store can, its owner and group).
  virtual std::unique_ptr<FileWriter> rewrite(const std::string& name) = 0;
  // The same, but the new file takes the mode (and owner) of the file `model` instead: a copy
  // of `model` written as `name` is made like the file it copies. When `model` does not exist,
  // this is rewrite(name).
  virtual std::unique_ptr<FileWriter> rewriteLike(const std::string& name,
                                                  const std::string& model) = 0;
  // Appends to the file (created if missing); each write goes straight to the file.
  virtual std::unique_ptr<FileWriter> append(const std::string& name) = 0;
  // True when something is in the file's place, whatever it is (reading it may still fail).
  virtual bool exists(const std::string& name) = 0;
  // Removes the file, durably; a file that is not there is no error.
  virtual void remove(const std::string& name) = 0;

  // A rewrite whose commit() puts the new file in place without syncing it or the folder:
  // for a caller that holds the same bytes durably elsewhere, knows whether the file may be
  // behind them, and writes it again after a crash. A store that cannot do less does a full
  // rewrite.
  virtual std::unique_ptr<FileWriter> rewriteUnsynced(const std::string& name) {
    return rewrite(name);
  }
  // Makes the file as it stands (and its name in the folder) durable; a missing file is no
  // error.
  virtual void sync(const std::string& name) { (void)name; }
};

// The system's error number for a failed file operation's errno.
int fileErrorNumber(int errnoValue);

}  // namespace league
