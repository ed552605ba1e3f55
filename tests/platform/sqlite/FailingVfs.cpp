/*
 * Forwards SQLite's file system calls to the default VFS, except that a write returns SQLITE_FULL
 * while gDiskFull is set. Open builds the real file object directly behind the wrapper's own, and
 * the file methods reach it again through Real. FailingVfsName has to run before a database is
 * opened by this name, because it fills in gReal and gVfs, on which the rest depends. Truncating,
 * syncing, deleting and shared memory calls still go through while the flag is set.
 */
#include "platform/sqlite/FailingVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace fc::test {

std::atomic<bool> gDiskFull{false};

namespace {

// SQLite holds only a pointer to base and the casts here turn it back into a File, so base must
// stay the first member.
struct File {
  sqlite3_file base;
  sqlite3_file* real;  // the real file's state follows this struct
};

sqlite3_file* Real(sqlite3_file* f) {
  return reinterpret_cast<File*>(f)->real;
}

// Closes the real file but frees nothing: both objects lie in one block that SQLite allocated.
int Close(sqlite3_file* f) {
  return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
  return Real(f)->pMethods->xRead(Real(f), b, n, o);
}
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  // Tested before forwarding, so a refused write leaves no partial bytes, and tested on each call,
  // so clearing the flag takes effect on files already open.
  if (gDiskFull) return SQLITE_FULL;
  return Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int l) {
  return Real(f)->pMethods->xLock(Real(f), l);
}
int Unlock(sqlite3_file* f, int l) {
  return Real(f)->pMethods->xUnlock(Real(f), l);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

// Version 2 tells SQLite that the shared memory methods are there, which WAL needs; the two null
// entries belong to version 3 and are not called.
const sqlite3_io_methods kMethods = {2,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     nullptr,
                                     nullptr};

sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs;

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  // With a 16-byte File the real object starts at byte 16 of the block, in the room that szOsFile
  // reserves.
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  // The real VFS gets its own pointer, not this wrapper's, since its methods may read their own
  // data through it.
  int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
  // SQLite calls xClose after a failed open too if pMethods is set, so it is set only when the
  // real file has methods to forward to.
  file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
  return rc;
}
int Delete(sqlite3_vfs*, const char* name, int sync) {
  return gReal->xDelete(gReal, name, sync);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return gReal->xAccess(gReal, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return gReal->xFullPathname(gReal, name, n, out);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
  return gReal->xRandomness(gReal, n, out);
}
int Sleep(sqlite3_vfs*, int us) {
  return gReal->xSleep(gReal, us);
}
int CurrentTime(sqlite3_vfs*, double* out) {
  return gReal->xCurrentTime(gReal, out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
  return gReal->xGetLastError ? gReal->xGetLastError(gReal, n, out) : 0;
}

}  // namespace

const char* FailingVfsName() {
  // The static runs the registration once, even with several threads calling; a failure is
  // remembered and not retried.
  static const bool registered = [] {
    gReal = sqlite3_vfs_find(nullptr);
    std::memset(&gVfs, 0, sizeof gVfs);
    gVfs.iVersion = 1;
    // SQLite allocates this many bytes per file: a real size of 120 and a 16-byte File give 136.
    gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
    gVfs.mxPathname = gReal->mxPathname;
    gVfs.zName = "failing";
    gVfs.xOpen = Open;
    gVfs.xDelete = Delete;
    gVfs.xAccess = Access;
    gVfs.xFullPathname = FullPathname;
    gVfs.xDlOpen = nullptr;
    gVfs.xRandomness = Randomness;
    gVfs.xSleep = Sleep;
    gVfs.xCurrentTime = CurrentTime;
    gVfs.xGetLastError = GetLastError;
    // The 0 keeps the real VFS as the default, so only connections that ask for this name can see
    // failing writes.
    return sqlite3_vfs_register(&gVfs, 0) == SQLITE_OK;
  }();
  return registered ? "failing" : nullptr;
}

}  // namespace fc::test
