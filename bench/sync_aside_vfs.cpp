#include "sync_aside_vfs.h"

#include <sqlite3.h>

#include <map>

namespace league {
namespace {

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs asideVfs{};

// For each kind of file the real VFS opens, its methods with xSync put aside. The file itself
// stays the real VFS's: only its table of methods is ours.
std::map<const sqlite3_io_methods*, sqlite3_io_methods>& asideMethods() {
  static std::map<const sqlite3_io_methods*, sqlite3_io_methods> methods;
  return methods;
}

int syncAside(sqlite3_file*, int) {
  return SQLITE_OK;
}

int asideOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  const int rc = realVfs->xOpen(realVfs, name, file, flags, outFlags);
  if (file->pMethods) {
    auto [it, added] = asideMethods().try_emplace(file->pMethods, *file->pMethods);
    if (added) it->second.xSync = syncAside;
    file->pMethods = &it->second;
  }
  return rc;
}

}  // namespace

SyncAsideVfs::SyncAsideVfs() {
  sqlite3_initialize();
  realVfs = sqlite3_vfs_find(nullptr);
  asideVfs = *realVfs;
  asideVfs.zName = "league-sync-aside";
  asideVfs.pNext = nullptr;
  asideVfs.xOpen = asideOpen;
  sqlite3_vfs_register(&asideVfs, 1);
}

SyncAsideVfs::~SyncAsideVfs() {
  sqlite3_vfs_unregister(&asideVfs);
  sqlite3_vfs_register(realVfs, 1);
}

}  // namespace league
