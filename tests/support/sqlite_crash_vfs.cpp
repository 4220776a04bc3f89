/*
 * Stands between SQLite and its default VFS and counts chosen file calls as crash points. Opens,
 * deletes, reads, writes, truncations and syncs ask crashPoints::enter() first and, on a nonzero
 * errno, return an SQLite code without touching the real file; sizes, locks and shared memory are
 * forwarded uncounted. Registration must come before a database is opened, since vfsOpen() is what
 * puts the counting methods on a file. The real VFS, the wrapping VFS and the last injected errno
 * are shared by all files.
 */
#include "support/sqlite_crash_vfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <utility>

#include "support/crash_points.h"

namespace league::testing {
namespace {

constexpr const char* kName = "league-crash-points";

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs crashVfs{};

// Our file, followed in memory by the real VFS's file it wraps.
struct CrashFile {
  // Must stay the first member: SQLite holds a pointer to this base, and realOf() casts it back to
  // the whole CrashFile.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file) {
  return reinterpret_cast<CrashFile*>(file)->real;
}

// The errno of the last failure made here, for xGetLastError: SQLite asks the VFS for the
// system's error of a failed call (sqlite3_system_errno), and it must be the injected one.
int lastInjected = 0;

// A full disk or quota gives SQLITE_FULL whatever the call was; another errno gives the caller's
// own code, so EIO in xSync becomes SQLITE_IOERR_FSYNC.
int codeFor(int err, int ioerr) {
  lastInjected = err;
  errno = err;
  return err == ENOSPC || err == EDQUOT ? SQLITE_FULL : ioerr;
}

int fileClose(sqlite3_file* f) {
  sqlite3_file* real = realOf(f);
  return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  // The point comes before the real call, so an injected failure leaves the buffer unfilled, and a
  // kill here happens with nothing read.
  if (int err = crashPoints::enter("sqlite xRead")) return codeFor(err, SQLITE_IOERR_READ);
  return realOf(f)->pMethods->xRead(realOf(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* bytes, int amount, sqlite3_int64 offset) {
  if (int err = crashPoints::enter("sqlite xWrite")) return codeFor(err, SQLITE_IOERR_WRITE);
  return realOf(f)->pMethods->xWrite(realOf(f), bytes, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (int err = crashPoints::enter("sqlite xTruncate")) return codeFor(err, SQLITE_IOERR_TRUNCATE);
  return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
  if (int err = crashPoints::enter("sqlite xSync")) return codeFor(err, SQLITE_IOERR_FSYNC);
  return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
  return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int fileLock(sqlite3_file* f, int level) {
  return realOf(f)->pMethods->xLock(realOf(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
  return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
  return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
  return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
  return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int fileDeviceCharacteristics(sqlite3_file* f) {
  return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  sqlite3_file* real = realOf(f);
  // The shared-memory methods exist only from version 2 on. Our own table announces 3 whatever the
  // real file has, so SQLite may ask, and an older file must be refused here instead of called
  // through a missing pointer.
  if (real->pMethods->iVersion < 2) return SQLITE_IOERR_SHMMAP;
  return real->pMethods->xShmMap(real, region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
  realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
  return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
// No memory-mapped reads: every read goes through xRead and is counted.
int fileFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  // Success with a null pointer means that no mapping is available, and SQLite then falls back to
  // xRead; an error code would fail the read.
  return SQLITE_OK;
}
int fileUnfetch(sqlite3_file*, sqlite3_int64, void*) {
  return SQLITE_OK;
}

// Filled by position, in the field order of sqlite3_io_methods. Version 3 is the one that includes
// the fetch pair at the end.
const sqlite3_io_methods kMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* crash = reinterpret_cast<CrashFile*>(file);
  // The real file lies directly behind ours in the one block SQLite allocates, which szOsFile
  // makes large enough for both.
  crash->real = reinterpret_cast<sqlite3_file*>(crash + 1);
  crash->real->pMethods = nullptr;
  // Cleared before the crash point: after an injected failure SQLite finds no methods and does not
  // call xClose on a file that was never opened.
  file->pMethods = nullptr;
  if (int err = crashPoints::enter("sqlite xOpen")) return codeFor(err, SQLITE_CANTOPEN);
  int rc = realVfs->xOpen(realVfs, name, crash->real, flags, outFlags);
  // Once the real file has methods SQLite closes it through ours, even after a failure.
  if (crash->real->pMethods) file->pMethods = &kMethods;
  return rc;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
  if (int err = crashPoints::enter("sqlite xDelete")) return codeFor(err, SQLITE_IOERR_DELETE);
  return realVfs->xDelete(realVfs, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return realVfs->xAccess(realVfs, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return realVfs->xFullPathname(realVfs, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) {
  return realVfs->xDlOpen(realVfs, name);
}
void vfsDlError(sqlite3_vfs*, int size, char* out) {
  realVfs->xDlError(realVfs, size, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return realVfs->xDlSym(realVfs, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) {
  realVfs->xDlClose(realVfs, handle);
}
int vfsRandomness(sqlite3_vfs*, int size, char* out) {
  return realVfs->xRandomness(realVfs, size, out);
}
int vfsSleep(sqlite3_vfs*, int microseconds) {
  return realVfs->xSleep(realVfs, microseconds);
}
int vfsCurrentTime(sqlite3_vfs*, double* out) {
  return realVfs->xCurrentTime(realVfs, out);
}
int vfsGetLastError(sqlite3_vfs*, int size, char* out) {
  // Handed out once and reset, so that an old injected errno does not hide the system's error of a
  // later, real failure.
  if (int err = std::exchange(lastInjected, 0)) return err;
  return realVfs->xGetLastError ? realVfs->xGetLastError(realVfs, size, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  // The version is tested first because the field itself exists only from version 2 on. Otherwise
  // the time is worked out from the Julian day, at 86400000 milliseconds a day: 2451545.0 gives
  // 211813488000000.
  if (realVfs->iVersion >= 2 && realVfs->xCurrentTimeInt64)
    return realVfs->xCurrentTimeInt64(realVfs, out);
  double days = 0;
  int rc = realVfs->xCurrentTime(realVfs, &days);
  *out = static_cast<sqlite3_int64>(days * 86400000.0);
  return rc;
}

}  // namespace

void registerCrashPointVfs() {
  // The default VFS is looked up only once, before ours is registered. Looked up afterwards it
  // would be crashVfs itself, and every forwarded call would call itself without end.
  if (!realVfs) {
    sqlite3_initialize();
    realVfs = sqlite3_vfs_find(nullptr);
    // Version 2 adds xCurrentTimeInt64; version 3 would promise the system-call methods, which are
    // not filled in.
    crashVfs.iVersion = 2;
    crashVfs.szOsFile = static_cast<int>(sizeof(CrashFile)) + realVfs->szOsFile;
    crashVfs.mxPathname = realVfs->mxPathname;
    crashVfs.zName = kName;
    crashVfs.xOpen = vfsOpen;
    crashVfs.xDelete = vfsDelete;
    crashVfs.xAccess = vfsAccess;
    crashVfs.xFullPathname = vfsFullPathname;
    crashVfs.xDlOpen = vfsDlOpen;
    crashVfs.xDlError = vfsDlError;
    crashVfs.xDlSym = vfsDlSym;
    crashVfs.xDlClose = vfsDlClose;
    crashVfs.xRandomness = vfsRandomness;
    crashVfs.xSleep = vfsSleep;
    crashVfs.xCurrentTime = vfsCurrentTime;
    crashVfs.xGetLastError = vfsGetLastError;
    crashVfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
  }
  // Outside the condition, so that it also puts the VFS back after unregisterCrashPointVfs(). The
  // 1 makes it the default.
  sqlite3_vfs_register(&crashVfs, 1);
}

// Makes the real VFS the default again, and does nothing if ours was never registered. realVfs
// stays set, so files still open through our methods keep forwarding and a later registration
// reuses the filled table.
void unregisterCrashPointVfs() {
  if (!realVfs) return;
  sqlite3_vfs_unregister(&crashVfs);
  sqlite3_vfs_register(realVfs, 1);
}

}  // namespace league::testing
