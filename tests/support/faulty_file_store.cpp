/*
 * Puts faults between a caller and the wrapped store. Counted operations pass enterCall() first,
 * which raises an armed or not-ready fault before the inner store is reached. The opens then wrap
 * the inner writer in a Writer, whose own operations come back to the same counter. The count, the
 * space left and the fault switches live in the store, so its writers share them by reference.
 */
#include "support/faulty_file_store.h"

#include <cerrno>
#include <string_view>
#include <utility>

#include "console/league_error.h"

namespace league {

class FaultyFileStore::Writer final : public FileWriter {
 public:
  Writer(FaultyFileStore& store, std::unique_ptr<FileWriter> inner, bool appending)
      : store_(store), inner_(std::move(inner)), appending_(appending) {}

  void write(std::string_view bytes) override {
    guarded([&] {
      // With 10 bytes left, a write of exactly 10 passes and leaves 0; a write of 15 to a rewrite
      // passes 10 on and raises.
      if (store_.spaceLeft_ && bytes.size() > *store_.spaceLeft_) {
        // An append's part that fits would be cut off again by the real store.
        std::string_view fits = bytes.substr(0, appending_ ? 0 : *store_.spaceLeft_);
        inner_->write(fits);
        store_.bytesWritten_ += fits.size();
        store_.spaceLeft_ = 0;
        throw LeagueError(kErrDiskFull, "injected: disk full");
      }
      inner_->write(bytes);
      store_.bytesWritten_ += bytes.size();
      if (store_.spaceLeft_) *store_.spaceLeft_ -= bytes.size();
    });
  }

  void finish() override {
    guarded([&] { inner_->finish(); });
  }

  void commit() override {
    guarded([&] { inner_->commit(); });
    inner_.reset();
  }

 private:
  // Any failure ends the inner writer uncommitted, the way a failing real writer ends itself.
  template <typename Call>
  void guarded(Call call) {
    // Thrown before enterCall(), so a call on a closed writer is not counted and cannot use up an
    // armed failure.
    if (!inner_) throw LeagueError(fileErrorNumber(EBADF), "writer is closed");
    try {
      store_.enterCall();
      call();
    } catch (...) {
      inner_.reset();
      throw;
    }
  }

  FaultyFileStore& store_;
  std::unique_ptr<FileWriter> inner_;
  bool appending_;
};

void FaultyFileStore::failCall(int n, int number) {
  // Kept as an absolute count: after 5 calls, failCall(2, number) aims at call 7.
  failingCall_ = calls_ + n;
  failingNumber_ = number;
}

void FaultyFileStore::clearFaults() {
  failingCall_.reset();
  spaceLeft_.reset();
  writeProtected_ = false;
  notReady_ = false;
}

void FaultyFileStore::enterCall() {
  ++calls_;
  // An empty failingCall_ equals no count. It is cleared before the throw so that the fault falls
  // once, and tested before notReady_, so its number wins when both apply.
  if (failingCall_ == calls_) {
    failingCall_.reset();
    throw LeagueError(failingNumber_, "injected: call " + std::to_string(calls_));
  }
  if (notReady_) throw LeagueError(kErrDiskNotReady, "injected: not ready");
}

std::string FaultyFileStore::readAll(const std::string& name) {
  enterCall();
  return ForwardingFileStore::readAll(name);
}

template <typename Open>
std::unique_ptr<FileWriter> FaultyFileStore::open(Open open, bool appending) {
  enterCall();
  if (writeProtected_) throw LeagueError(kErrWriteProtected, "injected: write-protected");
  // The inner open runs only here, after the checks, so a refused open never reaches the inner
  // store.
  return std::make_unique<Writer>(*this, open(), appending);
}

std::unique_ptr<FileWriter> FaultyFileStore::rewrite(const std::string& name) {
  return open([&] { return ForwardingFileStore::rewrite(name); }, false);
}

std::unique_ptr<FileWriter> FaultyFileStore::rewriteLike(const std::string& name,
                                                         const std::string& model) {
  return open([&] { return ForwardingFileStore::rewriteLike(name, model); }, false);
}

std::unique_ptr<FileWriter> FaultyFileStore::append(const std::string& name) {
  return open([&] { return ForwardingFileStore::append(name); }, true);
}

bool FaultyFileStore::exists(const std::string& name) {
  // Tested here because exists() skips enterCall(), which would count it.
  if (notReady_) throw LeagueError(kErrDiskNotReady, "injected: not ready");
  return ForwardingFileStore::exists(name);
}

void FaultyFileStore::remove(const std::string& name) {
  enterCall();
  if (writeProtected_) throw LeagueError(kErrWriteProtected, "injected: write-protected");
  ForwardingFileStore::remove(name);
}

}  // namespace league
