#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>

#include "FaultyFiles.h"
#include "TempDir.h"
#include "engine/platform/Log.h"
#include "engine/platform/LogCapture.h"
#include "engine/platform/Preferences.h"

namespace ff {
namespace {

namespace fs = std::filesystem;
using Fault = test::FaultyFiles::Fault;

// Another process's hold on the save.
class Holder {
public:
    Holder(const fs::path& file, const char* sql) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        ok_ = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Holder() { sqlite3_close_v2(db_); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    [[nodiscard]] bool ok() const { return ok_; }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

struct Disk {
    test::FaultyFiles files;
    fs::path file;
    std::unique_ptr<Holder> holder;
    void Lock(const char* sql) {
        holder = std::make_unique<Holder>(file, sql);
        ASSERT_TRUE(holder->ok());
    }
};
using Step = std::function<void(Disk&)>;

Step Set(Fault fault) {
    return [fault](Disk& d) { d.files.Set(fault); };
}
// The whole file, reads too: what another process in exclusive locking mode holds.
const Step kLockWholeFile = [](Disk& d) { d.Lock("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"); };
// Another writer in the middle of a transaction: reading still works.
const Step kLockWrites = [](Disk& d) { d.Lock("BEGIN IMMEDIATE"); };
const Step kRelease = [](Disk& d) {
    d.holder.reset();
    d.files.Set(Fault::None);
};
const Step kNothing = [](Disk&) {};

std::size_t MovedAside(const fs::path& folder) {
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        n += entry.path().filename().string().find(".corrupt-") != std::string::npos ? 1 : 0;
    return n;
}

// A disk that cannot be written right now never costs the save: the file stays where it is,
// what can be read of it is played with, the writes wait in memory, and the end of the
// session says in one line how many could not be saved.
TEST(PreferencesFaultTest, AStoreFaultKeepsTheSaveAndSaysWhatIsLost) {
    struct Case {
        const char* name;
        bool saved;          // a save exists before the session
        Step atStart;        // before the store opens
        Step duringPlay;     // after it opened, before the game's write
        Step beforeClose;    // after the write's first commit
        const char* atOpen;  // what opening says; "" for nothing
        bool loads;          // the session sees the save's value
        std::size_t lost;    // changes that could not be saved
    };
    const Case cases[] = {
        {"full disk at start, no save yet, freed in play", false, Set(Fault::FullDisk), kNothing, kRelease,
         "keeping changes in memory and trying again", false, 0},
        {"full disk at start, full to the end", true, Set(Fault::FullDisk), kNothing, kNothing, "", true, 1},
        {"full disk in play, freed before the end", true, kNothing, Set(Fault::FullDisk), kRelease, "", true,
         0},
        {"full disk in play, full to the end", true, kNothing, Set(Fault::FullDisk), kNothing, "", true, 1},
        // Its values were never seen: writing this session's into it would replace them.
        {"failing disk at start, mended in play", true, Set(Fault::FailingDisk), kNothing, kRelease,
         "could not be read", false, 1},
        {"read-only file", true, Set(Fault::ReadOnly), kNothing, kNothing, "the file is read-only", true, 1},
        {"read-only file made writable in play", true, Set(Fault::ReadOnly), kNothing, kRelease,
         "the file is read-only", true, 0},
        {"file locked whole at start", true, kLockWholeFile, kNothing, kRelease, "could not be read", false,
         1},
        {"writes locked at start, released in play", true, kLockWrites, kNothing, kRelease, "", true, 0},
        {"writes locked in play, released before the end", true, kNothing, kLockWrites, kRelease, "", true,
         0},
        {"writes locked to the end", true, kNothing, kLockWrites, kNothing, "", true, 1},
        {"unreadable folder", true, Set(Fault::CannotOpen), kNothing, kNothing, "could not be read", false,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        Log log;
        LogCapture capture(log);
        Disk disk;
        disk.file = dir / Preferences::kFileName;
        if (c.saved) {
            auto before = Preferences::OpenFile(disk.file, log);
            before->SetInt("Saved", 1);
            ASSERT_EQ(before->Close(), 0u);
        }
        Preferences::FileOptions options;
        options.fileLayer = test::FaultyFiles::kName;
        options.wait = std::chrono::milliseconds(50);
        options.retryEvery = std::chrono::milliseconds(0);

        c.atStart(disk);
        capture.Clear();
        auto prefs = Preferences::OpenFile(disk.file, log, options);
        if (*c.atOpen == '\0') {
            EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
        } else {
            ASSERT_EQ(capture.Count(LogLevel::Error), 1u);
            EXPECT_TRUE(capture.Contains(c.atOpen)) << capture.entries().back().message;
            EXPECT_TRUE(capture.Contains(disk.file.string()));
        }
        EXPECT_EQ(prefs->GetInt("Saved"), c.loads ? 1 : 0);

        c.duringPlay(disk);
        prefs->SetInt("New", 2);
        prefs->Commit();  // a frame's end
        EXPECT_EQ(prefs->GetInt("New"), 2) << "the game plays on from memory";
        c.beforeClose(disk);
        capture.Clear();
        EXPECT_EQ(prefs->Close(), c.lost);
        std::size_t closingLines = 0;
        for (const LogEntry& e : capture.entries())
            closingLines += e.message.find("could not be saved") != std::string::npos ? 1 : 0;
        EXPECT_EQ(closingLines, c.lost > 0 ? 1u : 0u);
        if (c.lost > 0) {
            EXPECT_TRUE(capture.Contains("1 preference change could not be saved to '" + disk.file.string()));
        }
        prefs.reset();

        kRelease(disk);
        EXPECT_EQ(MovedAside(dir.path()), 0u) << "a file that is not damaged stays where it is";
        auto after = Preferences::OpenFile(disk.file, log);
        EXPECT_EQ(after->GetInt("Saved"), c.saved ? 1 : 0) << "what was saved is kept";
        EXPECT_EQ(after->GetInt("New"), c.lost == 0 ? 2 : 0);
    }
}

}  // namespace
}  // namespace ff
