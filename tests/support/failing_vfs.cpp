/*
 * Puts a layer between SQLite and the platform's file system that can act as a full disk after a
 * chosen number of written bytes. The constructor makes it SQLite's default, so databases opened
 * afterwards pass through it; opening wraps the real file, and each call is handed on, with only
 * writes charged against the budget. The budget, the count of refusals and the real file system
 * are globals, so one instance may live at a time. Databases should be opened after it is built
 * and closed before it goes.
 */
#include "tests/support/failing_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace testsupport {
namespace {

// Atomic because connections on several threads may write while a test changes the limit.
std::atomic<int64_t> gBudget{-1};  // bytes left; below 0 no limit
std::atomic<int64_t> gRefused{0};
sqlite3_vfs* gReal = nullptr;
// SQLite keeps a pointer to this structure while it is registered, so it has static storage.
sqlite3_vfs gVfs;

// The shim's file: the real file's state follows it in the same allocation.
struct File {
    // Must stay the first member: SQLite knows only this part, and the casts between the two types
    // rely on both having the same address.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) { return Real(f)->pMethods->xRead(Real(f), p, n, off); }
// Charges a write against the budget before passing it on. With 100 bytes left, a write of 60
// leaves 40; another 60 is refused whole and takes nothing, so a later one of 30 still goes
// through.
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    int64_t left = gBudget.load();
    while (left >= 0) {
        if (n > left) {
            gRefused.fetch_add(1);
            return SQLITE_FULL;
        }
        // If another thread changed the budget meanwhile, the exchange fails and loads the new
        // value, and the loop checks the size again. If the limit was lifted, that value is
        // negative and the loop ends.
        if (gBudget.compare_exchange_weak(left, left - n)) break;
    }
    return Real(f)->pMethods->xWrite(Real(f), p, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReserved(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Characteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// Shared memory serves the index of the write-ahead log; changes to it do not pass through the
// write call and so cost no budget.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); }
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p) { return Real(f)->pMethods->xFetch(Real(f), off, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), off, p); }

// Memory-mapped reads only: a mapped write would not pass through Write.
const sqlite3_io_methods kMethods = {
    3,        Close,       Read,       Write,    Truncate,   Sync,     FileSize, Lock,    Unlock,
    CheckReserved, FileControl, SectorSize, Characteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // The real file's state begins right behind the shim's, in the space that the registered file
    // size reserves for it.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
    // SQLite closes a file only if its method table is set, even after a failed open. Copying that
    // state from the real file means a close is forwarded exactly when the real file expects one.
    file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
}

// The calls that are not about an open file pass on the real file system in place of the shim,
// because its functions expect their own structure.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return gReal->xDelete(gReal, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return gReal->xAccess(gReal, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return gReal->xFullPathname(gReal, name, n, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return gReal->xDlOpen(gReal, name); }
void DlError(sqlite3_vfs*, int n, char* msg) { gReal->xDlError(gReal, n, msg); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return gReal->xDlSym(gReal, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { gReal->xDlClose(gReal, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return gReal->xRandomness(gReal, n, out); }
int Sleep(sqlite3_vfs*, int us) { return gReal->xSleep(gReal, us); }
int CurrentTime(sqlite3_vfs*, double* t) { return gReal->xCurrentTime(gReal, t); }
int GetLastError(sqlite3_vfs*, int n, char* msg) { return gReal->xGetLastError(gReal, n, msg); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return gReal->xCurrentTimeInt64(gReal, t); }

}  // namespace

FailingVfs::FailingVfs() {
    // This has to come before the registration below, after which the default would be the shim
    // itself and each call would forward to itself.
    gReal = sqlite3_vfs_find(nullptr);
    std::memset(&gVfs, 0, sizeof gVfs);
    // Version 2 is the one that adds the 64-bit clock call, set below.
    gVfs.iVersion = 2;
    // SQLite allocates this many bytes per file, so it must hold the shim's part and the real
    // one's together.
    gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
    gVfs.mxPathname = gReal->mxPathname;
    gVfs.zName = "failing";
    gVfs.xOpen = Open;
    gVfs.xDelete = Delete;
    gVfs.xAccess = Access;
    gVfs.xFullPathname = FullPathname;
    gVfs.xDlOpen = DlOpen;
    gVfs.xDlError = DlError;
    gVfs.xDlSym = DlSym;
    gVfs.xDlClose = DlClose;
    gVfs.xRandomness = Randomness;
    gVfs.xSleep = Sleep;
    gVfs.xCurrentTime = CurrentTime;
    gVfs.xGetLastError = GetLastError;
    gVfs.xCurrentTimeInt64 = CurrentTimeInt64;
    gBudget = -1;
    gRefused = 0;
    // The 1 makes it the default, so code that opens a database without naming a file system goes
    // through it.
    sqlite3_vfs_register(&gVfs, 1);
}

FailingVfs::~FailingVfs() {
    sqlite3_vfs_unregister(&gVfs);
    gBudget = -1;
}

// Counts from this call on, replacing what was left before. With 0, even a write of one byte is
// refused.
void FailingVfs::FailAfter(int64_t bytes) { gBudget = bytes; }
void FailingVfs::Unlimited() { gBudget = -1; }
// Counts the refusals since construction; setting or lifting the limit does not reset it.
int64_t FailingVfs::refused() const { return gRefused.load(); }

}  // namespace testsupport
