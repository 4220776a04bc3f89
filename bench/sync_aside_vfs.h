// An SQLite VFS for the benchmarks: the default one with every file's xSync a call that returns
// at once, so that a figure "fsync aside" puts the journal's syncs aside as well as the data
// files'. Everything else is the default VFS's own.
//
//   SyncAsideVfs aside;   // SQLite's default VFS while it lives
#pragma once

namespace league {

class SyncAsideVfs {
 public:
  SyncAsideVfs();
  ~SyncAsideVfs();
  SyncAsideVfs(const SyncAsideVfs&) = delete;
  SyncAsideVfs& operator=(const SyncAsideVfs&) = delete;
};

}  // namespace league
