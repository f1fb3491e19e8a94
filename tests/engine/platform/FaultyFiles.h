#pragma once

namespace ff::test {

// A SQLite file layer over the system's own that fails on demand, the way a full disk, a
// failing disk, a read-only file or a folder that cannot be read would, whoever runs the test
// (root included). Open a store through it with FileOptions::fileLayer = FaultyFiles::kName.
// Files already open see a change of fault at their next read or write.
class FaultyFiles {
public:
    static constexpr const char* kName = "ff-faulty-files";

    enum class Fault {
        None,
        FullDisk,     // every write fails with SQLITE_FULL
        FailingDisk,  // every read and write fails with an I/O error
        ReadOnly,     // the database file opens for reading only
        CannotOpen,   // no file opens, as in a folder that cannot be read
    };

    FaultyFiles();   // registers the layer (once) with no fault
    ~FaultyFiles();  // clears the fault
    FaultyFiles(const FaultyFiles&) = delete;
    FaultyFiles& operator=(const FaultyFiles&) = delete;

    void Set(Fault fault);
};

}  // namespace ff::test
