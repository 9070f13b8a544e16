#pragma once
// A test double for the device under the settings file: an SQLite VFS that passes every call
// to the real one, except that it can fail them the way a phone does (full disk, shared
// memory that cannot grow, a file the program may not open, a read error). Installed as the
// default VFS for its lifetime, so the store under test uses it without knowing.
#include <sqlite3.h>

#include <cerrno>

namespace prefs_test {

enum class Fault {
  None,
  // Every write finds no space left (SQLITE_FULL).
  DiskFull,
  // The shared-memory file cannot grow, as when the disk is full at start.
  ShmCannotGrow,
  // The database file itself may not be opened (permission denied).
  OpenDenied,
  // Reading the database file fails with an I/O error.
  ReadFails,
};

class FaultyDisk {
 public:
  FaultyDisk() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "faulty-disk";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &open;
    vfs_.pNext = nullptr;
    current() = this;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultyDisk() {
    sqlite3_vfs_unregister(&vfs_);
    current() = nullptr;
  }
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  // The fault from now on.
  void set(Fault f) { fault_ = f; }

 private:
  // Our file, with the real VFS's file right behind it.
  struct alignas(8) File {
    sqlite3_file base;
    sqlite3_file* real;
    bool mainDb;
  };

  static FaultyDisk*& current() {
    static FaultyDisk* disk = nullptr;
    return disk;
  }
  static Fault fault() { return current() ? current()->fault_ : Fault::None; }
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
  static const sqlite3_io_methods* m(sqlite3_file* f) { return real(f)->pMethods; }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* w = reinterpret_cast<File*>(f);
    w->base.pMethods = nullptr;
    w->real = reinterpret_cast<sqlite3_file*>(w + 1);
    w->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (w->mainDb && fault() == Fault::OpenDenied) {
      errno = EACCES;
      return SQLITE_CANTOPEN;
    }
    sqlite3_vfs* realVfs = current()->real_;
    const int rc = realVfs->xOpen(realVfs, name, w->real, flags, outFlags);
    if (w->real->pMethods) w->base.pMethods = &kMethods;
    return rc;
  }

  static int close(sqlite3_file* f) { return m(f)->xClose(real(f)); }
  static int read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
    if (reinterpret_cast<File*>(f)->mainDb && fault() == Fault::ReadFails) {
      errno = EIO;
      return SQLITE_IOERR_READ;
    }
    return m(f)->xRead(real(f), p, n, at);
  }
  static int write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    if (fault() == Fault::DiskFull) {
      errno = ENOSPC;
      return SQLITE_FULL;
    }
    return m(f)->xWrite(real(f), p, n, at);
  }
  static int truncate(sqlite3_file* f, sqlite3_int64 size) { return m(f)->xTruncate(real(f), size); }
  static int sync(sqlite3_file* f, int flags) { return m(f)->xSync(real(f), flags); }
  static int fileSize(sqlite3_file* f, sqlite3_int64* size) { return m(f)->xFileSize(real(f), size); }
  static int lock(sqlite3_file* f, int l) { return m(f)->xLock(real(f), l); }
  static int unlock(sqlite3_file* f, int l) { return m(f)->xUnlock(real(f), l); }
  static int checkReserved(sqlite3_file* f, int* out) { return m(f)->xCheckReservedLock(real(f), out); }
  static int fileControl(sqlite3_file* f, int op, void* arg) { return m(f)->xFileControl(real(f), op, arg); }
  static int sectorSize(sqlite3_file* f) { return m(f)->xSectorSize(real(f)); }
  static int device(sqlite3_file* f) { return m(f)->xDeviceCharacteristics(real(f)); }
  static int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    if (fault() == Fault::ShmCannotGrow || fault() == Fault::DiskFull) {
      errno = ENOSPC;
      return SQLITE_IOERR_SHMSIZE;
    }
    return m(f)->xShmMap(real(f), page, size, extend, out);
  }
  static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    return m(f)->xShmLock(real(f), offset, n, flags);
  }
  static void shmBarrier(sqlite3_file* f) { m(f)->xShmBarrier(real(f)); }
  static int shmUnmap(sqlite3_file* f, int del) { return m(f)->xShmUnmap(real(f), del); }
  static int fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return m(f)->xFetch(real(f), at, n, out); }
  static int unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return m(f)->xUnfetch(real(f), at, p); }

  static constexpr sqlite3_io_methods kMethods = {
      3,         &close,      &read,    &write,      &truncate, &sync,       &fileSize, &lock,   &unlock, &checkReserved,
      &fileControl, &sectorSize, &device, &shmMap, &shmLock, &shmBarrier, &shmUnmap, &fetch, &unfetch,
  };

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  Fault fault_ = Fault::None;
};

}  // namespace prefs_test
