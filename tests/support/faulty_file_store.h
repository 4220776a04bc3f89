// A FileStore that passes every call on to another store and fails the ones a test asks for:
//
//   - disk full: writes raise 61 once a given number of bytes has been written, over all
//     writers together; the write that crosses the limit first writes the part that fits to
//     a rewrite, and nothing to an append (the real store cuts an append's part off again);
//   - write-protected: rewrite(), rewriteLike(), append() and remove() raise 70;
//   - not ready: every call, exists() and the calls of open writers too, raises 71;
//   - the nth I/O call from now raises a chosen number, once.
//
// I/O calls are counted: readAll, remove, the opens of rewrite, rewriteLike and append, and
// write, finish and commit of their writers (exists is not one). A test runs an operation clean
// once to learn how many calls it makes, then fails each of them in turn and checks that nothing
// was lost:
//
//   for (int n = 1; n <= cleanCalls; ++n) {
//     FaultyFileStore faulty(store);
//     faulty.failCall(n, kErrDiskFull);
//     EXPECT_THROW(save(faulty), LeagueError);
//     EXPECT_EQ(dir.read("OWNERMAS"), oldBytes);
//   }
//
// A writer that meets a fault destroys the writer it wraps without committing it, so a
// rewrite's temporary file is removed and the old file stays as it was. Writers must not
// outlive their store.
//
// Built on ForwardingFileStore: a call this store does not know of passes through unfaulted.
// These faults sit above the store; the real store's own system calls are failed or stopped
// through support/crash_points.h.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "league/forwarding_file_store.h"

namespace league {

class FaultyFileStore : public ForwardingFileStore {
 public:
  explicit FaultyFileStore(FileStore& inner) : ForwardingFileStore(inner) {}

  // From now on this many more bytes fit; the write that needs more raises 61.
  void failWritesAfter(std::size_t bytes) { spaceLeft_ = bytes; }
  void setWriteProtected(bool on) { writeProtected_ = on; }
  void setNotReady(bool on) { notReady_ = on; }
  // The nth I/O call from now (1: the next one) raises `number`, without reaching the inner
  // store. Only that call fails.
  void failCall(int n, int number);
  // Ends every fault; the counts go on.
  void clearFaults();

  // I/O calls made through this store and its writers.
  int calls() const { return calls_; }
  // Bytes that reached the inner writers.
  std::size_t bytesWritten() const { return bytesWritten_; }

  std::string readAll(const std::string& name) override;
  std::unique_ptr<FileWriter> rewrite(const std::string& name) override;
  std::unique_ptr<FileWriter> rewriteLike(const std::string& name,
                                          const std::string& model) override;
  std::unique_ptr<FileWriter> append(const std::string& name) override;
  bool exists(const std::string& name) override;
  void remove(const std::string& name) override;

 private:
  class Writer;

  // Counts one I/O call and raises the fault that falls on it, if any.
  void enterCall();
  // Counts the open, then wraps the writer `open` makes.
  template <typename Open>
  std::unique_ptr<FileWriter> open(Open open, bool appending);
  int calls_ = 0;
  std::optional<int> failingCall_;
  int failingNumber_ = 0;
  std::optional<std::size_t> spaceLeft_;
  bool writeProtected_ = false;
  bool notReady_ = false;
  std::size_t bytesWritten_ = 0;
};

}  // namespace league
