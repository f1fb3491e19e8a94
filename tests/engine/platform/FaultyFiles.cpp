/*
 * Puts a SQLite VFS in front of the default one and makes chosen operations fail according to one
 * process-wide fault. Layer builds the VFS once and the first FaultyFiles object registers it.
 * Open then pairs each SQLite file with a real one and installs kMethods, through which later
 * calls on that file pass. Each callback that can fail looks at the fault first and otherwise
 * forwards to the real file or VFS. Because the fault is shared, objects alive at the same time
 * affect each other, and creating or destroying any of them resets it to None.
 */
#include "FaultyFiles.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace ff::test {

namespace {

// Atomic because SQLite may call in from a different thread than the one that sets the fault.
std::atomic<FaultyFiles::Fault> gFault{FaultyFiles::Fault::None};
// Filled in by Layer before the VFS is registered, so it is set by the time SQLite can reach a
// callback.
sqlite3_vfs* gReal = nullptr;

FaultyFiles::Fault Now() {
    return gFault.load();
}

// Our file, with the real one in the memory that follows it.
struct File {
    // Must stay the first member: SQLite holds a sqlite3_file pointer to this object, and the
    // callbacks cast it back to File.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int Close(sqlite3_file* f) {
    sqlite3_file* real = Real(f);
    const int rc = real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    if (Now() == FaultyFiles::Fault::FailingDisk) return SQLITE_IOERR_READ;
    return Real(f)->pMethods->xRead(Real(f), buf, n, at);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    // A full disk stops only writes; reads, truncation, syncing and deletion still work, so a
    // rollback can go through.
    if (Now() == FaultyFiles::Fault::FullDisk) return SQLITE_FULL;
    if (Now() == FaultyFiles::Fault::FailingDisk) return SQLITE_IOERR_WRITE;
    return Real(f)->pMethods->xWrite(Real(f), buf, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (Now() == FaultyFiles::Fault::FailingDisk) return SQLITE_IOERR_TRUNCATE;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (Now() == FaultyFiles::Fault::FailingDisk) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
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
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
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
// No memory mapping: every read goes through Read, where the faults are.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    // Success with a null pointer tells SQLite that the page isn't mapped, and it falls back to
    // xRead.
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

// The initialiser is positional, so the entries must keep the order of sqlite3_io_methods. Version
// 3 is what makes SQLite look at the shared-memory entries and at the last two, Fetch and Unfetch.
const sqlite3_io_methods kMethods = {
    3,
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
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose even after a failed open if pMethods is set, so it is cleared before any
    // early return.
    file->base.pMethods = nullptr;
    // The real file starts right after this struct, in the extra bytes that Layer asks for through
    // szOsFile.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    if (Now() == FaultyFiles::Fault::CannotOpen) return SQLITE_CANTOPEN;
    // Only the main database is downgraded; journals and other files keep their flags. READWRITE
    // and CREATE have to go, since SQLite's open flags allow READONLY only without them.
    if (Now() == FaultyFiles::Fault::ReadOnly && (flags & SQLITE_OPEN_MAIN_DB) != 0)
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    const int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
    // Tested on the real file's methods rather than on rc, so a real file that failed to open but
    // still needs closing gets its xClose.
    if (file->real->pMethods != nullptr) file->base.pMethods = &kMethods;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (Now() == FaultyFiles::Fault::FailingDisk) return SQLITE_IOERR_DELETE;
    return gReal->xDelete(gReal, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    // Reports the file as not accessible instead of returning an error, so existence checks get a
    // plain "no".
    if (Now() == FaultyFiles::Fault::CannotOpen) {
        *out = 0;
        return SQLITE_OK;
    }
    return gReal->xAccess(gReal, name, flags, out);
}
// This and the other VFS callbacks pass gReal, not their own first argument, because the real VFS
// expects its own object with its own private data.
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return gReal->xFullPathname(gReal, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return gReal->xDlOpen(gReal, name);
}
void DlError(sqlite3_vfs*, int n, char* out) {
    gReal->xDlError(gReal, n, out);
}
// Returns a function pointer: the outer brackets belong to the returned function type, the inner
// ones are this function's parameters.
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))() {
    return gReal->xDlSym(gReal, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
    gReal->xDlClose(gReal, handle);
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
    return gReal->xGetLastError(gReal, n, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return gReal->xCurrentTimeInt64(gReal, out);
}

sqlite3_vfs* Layer() {
    // A function-local static runs the setup once, even with several threads, and gives the VFS a
    // fixed address. SQLite keeps that pointer in its list after registration.
    static sqlite3_vfs layer = [] {
        // A null name asks for the default VFS.
        gReal = sqlite3_vfs_find(nullptr);
        sqlite3_vfs v{};
        // Version 2 adds xCurrentTimeInt64; the system-call hooks of version 3 are not offered.
        v.iVersion = 2;
        // SQLite allocates this many bytes per file. If File takes 16 and the real VFS asks for
        // 120, each file gets 136, and Open places the real one at offset 16.
        v.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
        v.mxPathname = gReal->mxPathname;
        v.zName = FaultyFiles::kName;
        v.xOpen = Open;
        v.xDelete = Delete;
        v.xAccess = Access;
        v.xFullPathname = FullPathname;
        v.xDlOpen = DlOpen;
        v.xDlError = DlError;
        v.xDlSym = DlSym;
        v.xDlClose = DlClose;
        v.xRandomness = Randomness;
        v.xSleep = Sleep;
        v.xCurrentTime = CurrentTime;
        v.xGetLastError = GetLastError;
        v.xCurrentTimeInt64 = CurrentTimeInt64;
        return v;
    }();
    return &layer;
}

}  // namespace

FaultyFiles::FaultyFiles() {
    // The zero keeps the layer from becoming the default VFS, so only stores that name it go
    // through it.
    static const int registered = sqlite3_vfs_register(Layer(), 0);
    (void)registered;
    gFault = Fault::None;
}

FaultyFiles::~FaultyFiles() {
    // The layer stays registered, so a connection that outlives this object keeps working, with
    // faults off.
    gFault = Fault::None;
}

void FaultyFiles::Set(Fault fault) {
    gFault = fault;
}

}  // namespace ff::test
