// A FileStore that passes every call on to another store. A store that changes a few calls
// (injects faults, records, stages rewrites) derives from it and overrides only those, so a
// call added to FileStore later reaches the inner store unchanged instead of being lost.
//
//   class CountingStore : public ForwardingFileStore {
//    public:
//     using ForwardingFileStore::ForwardingFileStore;
//     std::string readAll(const std::string& name) override {
//       ++reads;
//       return ForwardingFileStore::readAll(name);
//     }
//     int reads = 0;
//   };
//
// ForwardingFileWriter does the same for one writer.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "league/file_store.h"

namespace league {

class ForwardingFileStore : public FileStore {
 public:
  explicit ForwardingFileStore(FileStore& inner) : inner_(inner) {}

  std::string readAll(const std::string& name) override { return inner_.readAll(name); }
  std::unique_ptr<FileWriter> rewrite(const std::string& name) override {
    return inner_.rewrite(name);
  }
  std::unique_ptr<FileWriter> rewriteLike(const std::string& name,
                                          const std::string& model) override {
    return inner_.rewriteLike(name, model);
  }
  std::unique_ptr<FileWriter> append(const std::string& name) override {
    return inner_.append(name);
  }
  bool exists(const std::string& name) override { return inner_.exists(name); }
  void remove(const std::string& name) override { inner_.remove(name); }
  std::unique_ptr<FileWriter> rewriteUnsynced(const std::string& name) override {
    return inner_.rewriteUnsynced(name);
  }
  void sync(const std::string& name) override { inner_.sync(name); }

  FileStore& inner() { return inner_; }

 private:
  FileStore& inner_;
};

class ForwardingFileWriter : public FileWriter {
 public:
  explicit ForwardingFileWriter(std::unique_ptr<FileWriter> inner) : inner_(std::move(inner)) {}

  void write(std::string_view bytes) override { inner_->write(bytes); }
  void finish() override { inner_->finish(); }
  void commit() override { inner_->commit(); }

 protected:
  std::unique_ptr<FileWriter>& inner() { return inner_; }

 private:
  std::unique_ptr<FileWriter> inner_;
};

}  // namespace league
