/*
 * Runs the preference store against real SQLite files in a temporary folder, and once in memory,
 * and compares what the getters return with what a second connection or the bytes on disk show.
 * Writes land in memory first, become rows when a commit runs, and collect in the write-ahead log
 * until a fold moves them into the database file. The fixture gives its stores and its capture one
 * shared log, so the number of errors and warnings is part of what is checked. Files made by hand
 * must be complete and closed before a store opens them.
 */
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/platform/Log.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

// A second connection to the same file, the way another process would see it.
class Observer {
public:
    // There is no create flag, so the file must exist already: make an Observer after the store
    // has opened its file.
    explicit Observer(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Observer() { sqlite3_close_v2(db_); }
    // A copy would close the same handle a second time.
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    // An empty table counts 0, while a query that cannot run, say because the table is missing,
    // gives -1, so the two can be told apart.
    int RowCount() { return static_cast<int>(QueryInt("SELECT count(*) FROM prefs").value_or(-1)); }
    // Reads the first column of the first row. No row at all gives nullopt, but an SQL NULL comes
    // back as 0 through SQLite's conversion.
    std::optional<sqlite3_int64> QueryInt(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::optional<sqlite3_int64> result;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            result = sqlite3_column_int64(stmt, 0);
        // A statement left standing on a row would keep its read transaction open and so get in
        // the way of folding the log.
        sqlite3_finalize(stmt);
        return result;
    }
    // The text belongs to the statement and dies with it, so it is copied before the finalize. No
    // row and an SQL NULL both give an empty string.
    std::string QueryText(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            if (const unsigned char* text = sqlite3_column_text(stmt, 0))
                result = reinterpret_cast<const char*>(text);
        sqlite3_finalize(stmt);
        return result;
    }
    // A transaction begun here stays open on this connection after the call, which lets a test
    // hold the write lock across several steps.
    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Log and index files moved along with a database are left out, so one store moved aside counts
// once. The order follows the directory listing, which is unspecified.
std::vector<fs::path> MovedAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

class PreferencesFileTest : public ::testing::Test {
protected:
    std::unique_ptr<Preferences> Open() { return Preferences::OpenFile(file_, log_); }

    // The order of these members matters: the file path is built from the folder, and the capture
    // from the log. Destruction runs backwards, so the folder goes last.
    test::TempDir dir_;
    fs::path file_ = dir_ / Preferences::kFileName;
    Log log_;
    LogCapture capture_{log_};
};

TEST(PreferencesTest, ReadsSeeWritesAtOnceWithTheirKind) {
    auto prefs = Preferences::InMemory();
    EXPECT_EQ(prefs->GetInt("missing"), 0);
    EXPECT_EQ(prefs->GetFloat("missing"), 0.0f);
    EXPECT_FALSE(prefs->HasKey("missing"));

    prefs->SetInt("Coins", 120);
    prefs->SetFloat("Volume", 0.75f);
    EXPECT_EQ(prefs->GetInt("Coins"), 120);
    EXPECT_EQ(prefs->GetFloat("Volume"), 0.75f);
    // The other kind reads as 0, and keys are case-sensitive.
    EXPECT_EQ(prefs->GetFloat("Coins"), 0.0f);
    EXPECT_EQ(prefs->GetInt("Volume"), 0);
    EXPECT_FALSE(prefs->HasKey("coins"));

    prefs->SetFloat("Coins", 2.5f);  // a key may change kind
    EXPECT_EQ(prefs->GetInt("Coins"), 0);
    EXPECT_EQ(prefs->GetFloat("Coins"), 2.5f);
    // Three calls but two keys: setting Coins again replaces its waiting change instead of adding
    // one.
    EXPECT_EQ(prefs->pendingWrites(), 2u);
    prefs->Commit();
    EXPECT_EQ(prefs->pendingWrites(), 0u);
    EXPECT_EQ(prefs->GetFloat("Coins"), 2.5f);
    EXPECT_FALSE(prefs->persistent());
}

TEST_F(PreferencesFileTest, CommitSavesAFramesWritesInOneTransaction) {
    auto prefs = Open();
    ASSERT_TRUE(prefs->persistent());
    // Connects before anything is set, so the counts below show exactly when the rows become
    // visible to others.
    Observer other(file_);
    prefs->SetInt("Level", 3);
    prefs->SetInt("Level", 4);
    prefs->SetFloat("Sensitivity", 1.5f);
    prefs->SetInt("Deaths", 9);
    // Four calls leave three changes, because the second write to Level takes the place of the
    // first.
    EXPECT_EQ(prefs->pendingWrites(), 3u);
    // A count of 0 and not -1 also shows that opening the store has already created the table.
    EXPECT_EQ(other.RowCount(), 0);

    prefs->Commit();
    EXPECT_EQ(prefs->pendingWrites(), 0u);
    EXPECT_EQ(other.RowCount(), 3);
    EXPECT_EQ(other.QueryInt("SELECT value FROM prefs WHERE key = 'Level'"), 4);
    // WAL mode is recorded in the database file itself, so another connection sees it too.
    EXPECT_EQ(other.QueryText("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(capture_.Count(LogLevel::Error), 0u);
}

TEST_F(PreferencesFileTest, FailedCommitKeepsWritesAndNothingPendingStartsNoTransaction) {
    auto prefs = Open();
    Observer other(file_);
    prefs->SetInt("Score", 10);
    prefs->Commit();

    // Takes the write lock without changing anything. In WAL mode reads go on, but a second writer
    // is refused.
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // another writer holds the file
    prefs->Commit();                             // nothing pending: must not even try
    EXPECT_EQ(capture_.Count(LogLevel::Error), 0u);

    prefs->SetInt("Score", 20);
    prefs->SetFloat("Time", 61.5f);
    // The lock makes this commit fail as a whole: one error is logged, and both changes stay in
    // memory to be written later.
    prefs->Commit();
    EXPECT_EQ(capture_.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture_.Contains(file_.string()));
    EXPECT_EQ(prefs->pendingWrites(), 2u);
    EXPECT_EQ(prefs->GetInt("Score"), 20);

    // Ends the empty transaction, which frees the lock and leaves the file as it was, with Score
    // still 10.
    ASSERT_TRUE(other.Exec("COMMIT"));
    EXPECT_EQ(other.QueryInt("SELECT value FROM prefs WHERE key = 'Score'"), 10);
    // The kept changes go out without being set again. Score is updated in place and Time is new,
    // which makes two rows.
    prefs->Commit();
    EXPECT_EQ(prefs->pendingWrites(), 0u);
    EXPECT_EQ(other.QueryInt("SELECT value FROM prefs WHERE key = 'Score'"), 20);
    EXPECT_EQ(other.RowCount(), 2);
}

TEST_F(PreferencesFileTest, ValuesSurviveReopeningExactly) {
    // The explicit length keeps the zero byte inside the key: 3 + 1 + 4 = 8 characters. Without it
    // the string would end after "nul".
    const std::string odd = std::string("nul\0byte", 8);
    {
        auto prefs = Open();
        prefs->SetInt("min", INT_MIN);
        prefs->SetInt("max", INT_MAX);
        prefs->SetFloat("tenth", 0.1f);
        prefs->SetFloat("huge", FLT_MAX);
        prefs->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        prefs->SetFloat("inf", -std::numeric_limits<float>::infinity());
        // SQLite turns a bound NaN into NULL, so this value comes back only if the store provides
        // for it.
        prefs->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        // Pasted into a statement, the quote would end the literal and the rest would run as SQL.
        // As a key it must be plain text.
        prefs->SetInt("Name'); DROP TABLE prefs; --", 1);
        prefs->SetInt(odd, 8);
        prefs->SetInt("", 5);
        prefs->Commit();
        prefs->SetInt("unsaved until destroyed", 77);  // the destructor commits
    }
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("min"), INT_MIN);
    EXPECT_EQ(prefs->GetInt("max"), INT_MAX);
    EXPECT_EQ(prefs->GetFloat("tenth"), 0.1f);
    // The kind is saved with the value: after reopening, a float still reads as 0 through the int
    // getter.
    EXPECT_EQ(prefs->GetInt("tenth"), 0);
    EXPECT_EQ(prefs->GetFloat("huge"), FLT_MAX);
    EXPECT_EQ(prefs->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(prefs->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN compares unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(prefs->GetFloat("nan")));
    EXPECT_EQ(prefs->GetInt("Name'); DROP TABLE prefs; --"), 1);
    EXPECT_EQ(prefs->GetInt(odd), 8);
    // A key cut at its zero byte would have been stored under this shorter name.
    EXPECT_FALSE(prefs->HasKey("nul"));
    EXPECT_EQ(prefs->GetInt(""), 5);
    EXPECT_EQ(prefs->GetInt("unsaved until destroyed"), 77);
    EXPECT_EQ(capture_.Count(LogLevel::Error) + capture_.Count(LogLevel::Warning), 0u);
}

// Commits only append to the log; FoldLog (or the bound) moves it into the database file.
TEST_F(PreferencesFileTest, CommitsStaySafeInTheLogUntilFoldedAndTheLogIsBounded) {
    auto prefs = Open();
    ASSERT_TRUE(prefs->persistent());
    const fs::path wal = file_.string() + "-wal";
    for (int i = 0; i < 20; ++i) {
        prefs->SetInt("Coins", i);
        prefs->Commit();
    }
    EXPECT_GT(fs::file_size(wal), 0u);
    // The files as a crash of the game would leave them hold every commit.
    const fs::path crashed = dir_ / "crashed";
    // The copy is taken while the store is still open, because closing SQLite's last connection
    // normally folds the log and deletes it. The index file is not copied, since SQLite rebuilds
    // it from the log.
    fs::create_directory(crashed);
    fs::copy_file(file_, crashed / Preferences::kFileName);
    fs::copy_file(wal, crashed / (std::string(Preferences::kFileName) + "-wal"));
    // The loop's last value is 19, and it must be found through the copied log.
    EXPECT_EQ(Preferences::OpenFile(crashed / Preferences::kFileName, log_)->GetInt("Coins"), 19);

    prefs->FoldLog();
    // The log has to be cut to nothing. An ordinary checkpoint would copy the pages but leave the
    // file at its size.
    EXPECT_EQ(fs::file_size(wal), 0u);
    const fs::path folded = dir_ / "folded";
    fs::create_directory(folded);
    // With no log beside it, this copy can show 19 only if the fold really wrote the value into
    // the database file.
    fs::copy_file(file_, folded / Preferences::kFileName);  // the database alone, no log
    EXPECT_EQ(Preferences::OpenFile(folded / Preferences::kFileName, log_)->GetInt("Coins"), 19);

    // A long stretch of commits with no fold asked for: the log stops growing at the bound.
    constexpr std::uintmax_t kPageInLog = 4096 + 24;
    // Each round changes the value, so each commit adds at least one page to the log. With a bound
    // of 100, for example, 250 commits would far exceed the 116 pages allowed below if nothing
    // folded the log.
    for (int i = 0; i < Preferences::kLogPagesBound * 5 / 2; ++i) {
        prefs->SetInt("Coins", i);
        prefs->Commit();
    }
    // A page in the log takes 4096 bytes plus a 24-byte frame header. The limit leaves room for 16
    // pages above the bound, as a commit may pass it before the fold happens.
    EXPECT_LE(fs::file_size(wal), (Preferences::kLogPagesBound + 16) * kPageInLog);
    EXPECT_EQ(capture_.Count(LogLevel::Error) + capture_.Count(LogLevel::Warning), 0u);
}

TEST_F(PreferencesFileTest, CreatesMissingFoldersAndTreatsAnEmptyFileAsNew) {
    const fs::path nested = dir_ / "a" / "b" / Preferences::kFileName;
    auto prefs = Preferences::OpenFile(nested, log_);
    EXPECT_TRUE(prefs->persistent());
    EXPECT_TRUE(fs::exists(nested));

    // SQLite takes a file of zero length for an empty database, so it must be filled in place and
    // not moved aside as damaged.
    WriteBytes(file_, "");
    auto fromEmpty = Open();
    EXPECT_TRUE(fromEmpty->persistent());
    EXPECT_TRUE(MovedAside(dir_.path()).empty());
    EXPECT_EQ(capture_.Count(LogLevel::Error), 0u);
}

// Each of these must be moved aside, logged with both names, and replaced by an empty store.
TEST_F(PreferencesFileTest, UnreadableFilesAreMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"garbage", [](const fs::path& f) { WriteBytes(f, "definitely not a database\x01\x02\x03"); }},
        {"truncated header",
         [](const fs::path& f) {
             // The length of 16 includes the zero byte that ends SQLite's signature. The file
             // therefore starts like a real database, and only the header fields after it are
             // nonsense.
             WriteBytes(f, std::string("SQLite format 3\0", 16) + std::string(200, '\xff'));
         }},
        {"other database",
         [](const fs::path& f) {
             // A healthy database, but with someone else's table: being readable is not enough to
             // be accepted.
             sqlite3* raw = nullptr;
             sqlite3_open(f.c_str(), &raw);
             sqlite3_exec(raw, "CREATE TABLE scores(name, points)", nullptr, nullptr, nullptr);
             sqlite3_close(raw);
         }},
        {"wrong columns",
         [](const fs::path& f) {
             sqlite3* raw = nullptr;
             sqlite3_open(f.c_str(), &raw);
             sqlite3_exec(raw, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr);
             sqlite3_close(raw);
         }},
        {"extra trigger",
         [](const fs::path& f) {
             sqlite3* raw = nullptr;
             sqlite3_open(f.c_str(), &raw);
             // Such a trigger would empty the table after every insert, so commits would succeed
             // and yet save nothing.
             sqlite3_exec(raw,
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value);"
                          "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;",
                          nullptr, nullptr, nullptr);
             sqlite3_close(raw);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a folder of its own, so a file moved aside in an earlier case cannot be
        // counted again. The log is shared, which is why the capture is cleared.
        test::TempDir dir;
        const fs::path file = dir / Preferences::kFileName;
        c.make(file);
        // Read before opening, because opening moves the file away.
        const std::string original = ReadBytes(file);
        capture_.Clear();

        auto prefs = Preferences::OpenFile(file, log_);
        const auto moved = MovedAside(dir.path());
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadBytes(moved[0]), original);
        ASSERT_EQ(capture_.Count(LogLevel::Error), 1u);
        const std::string& message = capture_.entries().back().message;
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(moved[0].string()), std::string::npos) << message;

        EXPECT_TRUE(prefs->persistent());
        EXPECT_FALSE(prefs->HasKey("anything"));
        prefs->SetInt("fresh", 1);
        prefs->Commit();
        // The store is destroyed first, so the value read next comes from the file and not from
        // this store's memory.
        prefs.reset();
        EXPECT_EQ(Preferences::OpenFile(file, log_)->GetInt("fresh"), 1);
    }
}

TEST_F(PreferencesFileTest, ASecondCorruptFileNeverReplacesTheFirstMovedAside) {
    WriteBytes(file_, "first broken file");
    WriteBytes(file_.string() + "-wal", "its wal");
    // The returned store is dropped at once, which closes it and leaves a new, valid database
    // under the usual name for the next write to overwrite.
    Open();
    WriteBytes(file_, "second broken file");
    Open();  // almost surely within the same second: the name must still be new

    auto moved = MovedAside(dir_.path());
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents{ReadBytes(moved[0]), ReadBytes(moved[1])};
    // The directory may list the two files in either order, so they are sorted before comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file"}));
    const fs::path& first = ReadBytes(moved[0]) == "first broken file" ? moved[0] : moved[1];
    // SQLite finds a log by adding "-wal" to the database's name, so the log must be renamed to
    // match or its contents would be cut off from the database.
    EXPECT_EQ(ReadBytes(first.string() + "-wal"), "its wal");
}

TEST_F(PreferencesFileTest, BadRowsAreSkippedWithAWarningAndTheRestLoads) {
    {
        sqlite3* raw = nullptr;
        sqlite3_open(file_.c_str(), &raw);
        // The table itself is acceptable and only rows are bad. Kind 0 is an int and 1 a float; 7
        // is neither, 5000000000 exceeds INT_MAX (2147483647), and 1e300 exceeds FLT_MAX (about
        // 3.4e38). The value column has no declared type, so 'abc' stays text.
        sqlite3_exec(
            raw,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO prefs VALUES('good', 0, 42), ('wrong kind', 7, 1), ('text', 0, 'abc'),"
            "('too big', 0, 5000000000), ('overflow', 1, 1e300), ('float', 1, 2.5)",
            nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    auto prefs = Open();
    EXPECT_TRUE(prefs->persistent());
    EXPECT_EQ(prefs->GetInt("good"), 42);
    EXPECT_EQ(prefs->GetFloat("float"), 2.5f);
    for (const char* bad : {"wrong kind", "text", "too big", "overflow"})
        EXPECT_FALSE(prefs->HasKey(bad)) << bad;
    // One warning covers the whole load, with the four bad rows of six counted in it.
    EXPECT_EQ(capture_.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(capture_.Contains("Skipped 4"));
    EXPECT_TRUE(MovedAside(dir_.path()).empty());
}

// Nothing saved can be there, so nothing is lost at start; the writes wait in memory and the
// end of the session says that they could not be saved.
TEST_F(PreferencesFileTest, UnusableFolderKeepsWritesInMemoryAndSaysSoAtTheEnd) {
    WriteBytes(dir_ / "blocker", "a file where the folder should be");
    // A regular file stands in the path, once as the direct parent and once a level higher, where
    // the missing folder cannot be created either.
    std::vector<fs::path> targets{dir_ / "blocker" / Preferences::kFileName,
                                  dir_ / "blocker" / "sub" / "prefs.db"};
    if (::geteuid() != 0) {  // permissions don't stop root
        const fs::path locked = dir_ / "locked";
        fs::create_directory(locked);
        // The folder can be listed and entered, but no file can be created in it.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        targets.push_back(locked / Preferences::kFileName);
    }
    for (const fs::path& target : targets) {
        SCOPED_TRACE(target.string());
        capture_.Clear();
        Preferences::FileOptions quick;
        quick.wait = std::chrono::milliseconds(10);
        auto prefs = Preferences::OpenFile(target, log_, quick);
        EXPECT_FALSE(prefs->persistent());
        EXPECT_EQ(capture_.Count(LogLevel::Error), 1u);
        prefs->SetInt("still works", 3);
        prefs->Commit();
        EXPECT_EQ(prefs->GetInt("still works"), 3);
        EXPECT_EQ(prefs->pendingWrites(), 1u);
        EXPECT_EQ(prefs->Close(), 1u);
        // One error came from opening and one from closing. The failed commit in between adds
        // none, so a long session does not fill the log.
        EXPECT_EQ(capture_.Count(LogLevel::Error), 2u);
        EXPECT_TRUE(capture_.Contains("1 preference change could not be saved"));
    }
}

TEST_F(PreferencesFileTest, AFolderInPlaceOfTheFileIsLeftAlone) {
    fs::create_directory(file_);
    // With something inside, any removal or replacement of the folder would be noticed.
    WriteBytes(file_ / "keep", "x");
    auto prefs = Open();
    EXPECT_FALSE(prefs->persistent());
    EXPECT_EQ(capture_.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(fs::exists(file_ / "keep"));
}

TEST(PreferencesTest, DefaultFolderFollowsXdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied because setenv may invalidate the pointers from getenv. An empty
    // optional means the variable was unset, which differs from being set to nothing.
    const std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> savedHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;

    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(Preferences::DefaultFolder(), fs::path("/data/xdg/fangforge/"));
    ::setenv("XDG_DATA_HOME", "relative/xdg", 1);
    // A relative XDG_DATA_HOME is ignored, as if it were unset, and the folder under HOME is used.
    EXPECT_EQ(Preferences::DefaultFolder(), fs::path("/home/player/.local/share/fangforge/"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Preferences::DefaultFolder(), fs::path("/home/player/.local/share/fangforge/"));

    // Puts the environment back for later tests in this process. The checks above are EXPECTs,
    // which do not leave the test, so this is reached even when one fails.
    savedXdg ? ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    savedHome ? ::setenv("HOME", savedHome->c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace ff
