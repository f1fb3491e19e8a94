#include "engine/platform/Preferences.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/LogText.h"

namespace ff {
namespace fs = std::filesystem;

namespace {

using Value = std::variant<int, float>;
using ValueMap = std::map<std::string, Value, std::less<>>;

constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kSchemaVersion = 1;
// While commits keep failing, repeat the error only every this many attempts (~5 s at 60 fps).
constexpr int kFailureReportInterval = 300;

std::string Quoted(const fs::path& path) {
    // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "'" + std::string&&.
    std::string out(1, '\'');
    out += LogText(path.string(), 4096);
    out += '\'';
    return out;
}

// What SQLite says only of a file that is not a database or is damaged inside; every other
// failure (the disk, a lock, permissions) says nothing about the file's contents.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A path that is not there (or cannot be, under a file).
bool IsAbsent(const std::error_code& ec) {
    return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
}

bool IsTransient(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
           primary == SQLITE_INTERRUPT;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    // When the status can't be read, assume something is there rather than risk replacing it.
    return ec ? ec != std::errc::no_such_file_or_directory : fs::exists(status);
}

// Renames without ever replacing an existing target. Returns 0 or an errno value.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int err = errno;
    if (err != EINVAL && err != ENOSYS) return err;
    // File systems without RENAME_NOREPLACE: hard-link then unlink keeps the no-replace promise.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    if (::unlink(from.c_str()) != 0) return errno;
    return 0;
}

// Moves a database and its -wal/-shm companions to "<file>.corrupt-<time>[-n]", never over an
// earlier moved-aside file. A stale -wal left next to a fresh database could be replayed into it,
// so failing to move it fails the whole move.
bool MoveAside(const fs::path& file, fs::path& moved, std::string& error) {
    static constexpr const char* kCompanions[] = {"-wal", "-shm"};
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string candidate = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        if (Exists(candidate) || Exists(candidate + "-wal") || Exists(candidate + "-shm")) continue;
        const int err = RenameNoReplace(file, candidate);
        if (err == EEXIST) continue;
        if (err != 0) {
            error = std::strerror(err);
            return false;
        }
        moved = candidate;
        for (const char* suffix : kCompanions) {
            const fs::path from = file.string() + suffix;
            if (!Exists(from)) continue;
            if (const int e = RenameNoReplace(from, candidate + suffix); e != 0) {
                error = std::string("could not move ") + Quoted(from) + ": " + std::strerror(e);
                return false;
            }
        }
        return true;
    }
    error = "no free name to move it to";
    return false;
}

// One statement of a step of opening, finalized when the step is done with it.
class Query {
public:
    Query(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
    ~Query() { Finish(); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Steps to the next row. False at the end or when preparing or stepping failed: rc() then
    // tells which (SQLITE_DONE is a clean end).
    bool NextRow() {
        if (stmt_ == nullptr) return false;
        rc_ = sqlite3_step(stmt_);
        return rc_ == SQLITE_ROW;
    }
    [[nodiscard]] int rc() const { return rc_; }
    // "" for NULL.
    [[nodiscard]] std::string_view Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text != nullptr ? text : "";
    }
    [[nodiscard]] sqlite3_int64 Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    void Finish() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// One row of the table, or nullopt when it holds something this build would not have written.
std::optional<Value> DecodeRow(sqlite3_stmt* stmt) {
    const bool keyOk = sqlite3_column_type(stmt, 0) == SQLITE_TEXT;
    const bool kindOk = sqlite3_column_type(stmt, 1) == SQLITE_INTEGER;
    const sqlite3_int64 kind = sqlite3_column_int64(stmt, 1);
    const int valueType = sqlite3_column_type(stmt, 2);
    if (keyOk && kindOk && kind == kKindInt && valueType == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
    } else if (keyOk && kindOk && kind == kKindFloat) {
        if (valueType == SQLITE_NULL)
            return std::numeric_limits<float>::quiet_NaN();  // SQLite keeps NaN as NULL
        if (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER) {
            const double d = sqlite3_column_double(stmt, 2);
            if (std::isinf(d) || std::fabs(d) <= static_cast<double>(FLT_MAX)) return static_cast<float>(d);
        }
    }
    return std::nullopt;
}

}  // namespace

class Preferences::Impl {
public:
    // How the store stands with its file.
    enum class Mode {
        Memory,    // InMemory(): nothing is saved, by design
        Saving,    // the file is open and takes the commits; a failed one is tried again
        Retrying,  // the file cannot be used now: its values (if any) are loaded, writes wait
        Unsaved,   // the file's values could not be read: this session never writes to it
        Closed,    // Close() has run
    };
    // How an attempt to open the file ended. Only Damaged moves a file aside.
    enum class Status { Ok, Damaged, Unavailable };

    Impl() = default;
    Impl(Log& log, Preferences::FileOptions options)
        : mode(Mode::Retrying), log_(&log), options_(std::move(options)) {}
    ~Impl() { Disconnect(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ValueMap values;
    ValueMap pending;
    fs::path path;
    Mode mode = Mode::Memory;

    // What a write inside a batch replaced, so that an abandoned batch can put it back.
    struct Undo {
        std::string key;
        std::optional<Value> value;
        std::optional<Value> pending;
    };
    std::vector<Undo> undo;
    int openBatches = 0;

    void Write(std::string_view key, Value value);
    void RollBack(std::size_t mark);

    void Open(const fs::path& requested);
    void Commit();
    std::size_t Close();
    void FoldLog(int checkpoint);
    [[nodiscard]] bool persistent() const { return db_ != nullptr && mode == Mode::Saving; }

private:
    using Clock = std::chrono::steady_clock;

    // The steps of Open().
    std::optional<fs::path> UsableFile(const fs::path& requested);
    Status OpenDatabase(const fs::path& file, bool load, std::string& reason);
    bool KeepAside(const fs::path& file, const std::string& reason);
    Status ReadOnly(const fs::path& file, std::string& reason);
    void CarryOnWithout(const fs::path& file, const std::string& reason);
    void GiveUpOnFile(const std::string& why);
    bool Reconnect(bool now, std::chrono::milliseconds wait);

    // The steps of OpenDatabase(): each returns Ok, or has closed the database and says why in
    // `reason`.
    Status Connect(const fs::path& file, int flags, std::string& reason);
    Status CheckIntegrity(std::string& reason);
    Status CheckLayout(bool& hasTable, std::string& reason);
    Status CheckColumns(std::string& reason);
    Status UseWriteAheadLog(const fs::path& file, std::string& reason);
    Status CreateSchema(std::string& reason);
    Status LoadValues(std::string& reason);
    Status PrepareStatements(std::string& reason);
    void ReadyForCommits();

    Status Fail(int rc, const std::string& what, std::string& reason);
    Status Fail(Query& query, const std::string& what, std::string& reason);
    Status Reject(Query& query, std::string why, std::string& reason);
    void KeepWalOnClose(bool keep);
    bool Exec(const char* sql, int& rc);
    bool RunCommit(std::string& error);
    static int CountLog(void* self, sqlite3* db, const char* schema, int pages);
    void Disconnect();

    Log* log_ = nullptr;
    Preferences::FileOptions options_;
    sqlite3* db_ = nullptr;
    bool existedAtOpen_ = false;
    // The values in memory are the file's (read from it, or it held none): only then may this
    // session's writes go into it.
    bool valuesKnown_ = false;
    std::string lastError_;  // why the latest attempt to save failed, for the closing line
    Clock::time_point nextAttempt_{};
    std::chrono::milliseconds connectWait_{options_.wait};  // for a lock, while opening
    std::size_t unsavedAtClose_ = 0;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int failedCommits_ = 0;
    int logPages_ = 0;  // in the log, not yet folded back
};

void Preferences::Impl::Disconnect() {
    for (sqlite3_stmt** stmt : {&upsert_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Nothing this session writes will reach a file.
void Preferences::Impl::GiveUpOnFile(const std::string& why) {
    Disconnect();
    mode = Mode::Unsaved;
    lastError_ = why;
    log_->Error(why + "; changes made this session will not be saved");
}

Preferences::Impl::Status Preferences::Impl::Fail(int rc, const std::string& what, std::string& reason) {
    reason = what + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    Disconnect();
    return IsDamage(rc) ? Status::Damaged : Status::Unavailable;
}

// Finalizes the statement, then fails with the database's own message.
Preferences::Impl::Status Preferences::Impl::Fail(Query& query, const std::string& what,
                                                  std::string& reason) {
    query.Finish();
    return Fail(query.rc(), what, reason);
}

// Readable, but not a file of ours.
Preferences::Impl::Status Preferences::Impl::Reject(Query& query, std::string why, std::string& reason) {
    query.Finish();
    reason = std::move(why);
    Disconnect();
    return Status::Damaged;
}

void Preferences::Impl::KeepWalOnClose(bool keep) {
    int persist = keep ? 1 : 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
}

bool Preferences::Impl::Exec(const char* sql, int& rc) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

void Preferences::Impl::Open(const fs::path& requested) {
    const std::optional<fs::path> file = UsableFile(requested);
    if (!file) return;
    path = *file;
    std::string reason;
    Status status = OpenDatabase(*file, true, reason);
    if (status == Status::Damaged) {
        if (!KeepAside(*file, reason)) return;
        status = OpenDatabase(*file, true, reason);
    }
    if (status == Status::Ok) {
        mode = Mode::Saving;
        return;
    }
    CarryOnWithout(*file, reason);
}

// The absolute file name, its folder made when it can be; nullopt when there is no file to
// save to this session.
std::optional<fs::path> Preferences::Impl::UsableFile(const fs::path& requested) {
    std::error_code ec;
    fs::path file = requested.empty() ? requested : fs::absolute(requested, ec);
    // Always absolute: SQLite would read a relative "file:..." name as a URI with options.
    if (file.empty() || ec || !file.has_filename()) {
        GiveUpOnFile("Preferences file name " + Quoted(requested) + " is not usable");
        return std::nullopt;
    }
    const fs::path folder = file.parent_path();
    const fs::file_status folderStatus = fs::status(folder, ec);
    if (ec && !IsAbsent(ec)) {
        GiveUpOnFile("The preferences folder " + Quoted(folder) + " cannot be read (" + ec.message() + ")");
        return std::nullopt;
    }
    if (!fs::is_directory(folderStatus)) {
        // No folder, so no save in it: the writes wait in memory until it can be made.
        fs::create_directories(folder, ec);
        if (ec) {
            path = file;
            valuesKnown_ = true;
            CarryOnWithout(file, "could not create its folder: " + ec.message());
            return std::nullopt;
        }
    }
    const fs::file_status fileStatus = fs::symlink_status(file, ec);
    if (ec && !IsAbsent(ec)) {
        path = file;
        GiveUpOnFile("Preferences file " + Quoted(file) + " cannot be read (" + ec.message() +
                     "); left it untouched");
        return std::nullopt;
    }
    if (fs::exists(fileStatus) && !fs::is_regular_file(fileStatus)) {
        path = file;
        GiveUpOnFile("Preferences file " + Quoted(file) + " is not a regular file; left it untouched");
        return std::nullopt;
    }
    return file;
}

// A file SQLite reports as damaged is kept under another name, and the store starts empty in
// a new one; false (nothing saved this session) when it cannot be moved.
bool Preferences::Impl::KeepAside(const fs::path& file, const std::string& reason) {
    fs::path moved;
    std::string moveError;
    if (!MoveAside(file, moved, moveError)) {
        GiveUpOnFile("Preferences file " + Quoted(file) + " is damaged (" + reason +
                     ") and could not be moved aside (" + moveError + ")");
        return false;
    }
    log_->Error("Preferences file " + Quoted(file) + " is damaged (" + reason + "); moved it to " +
                Quoted(moved) + " and starting with empty preferences");
    values.clear();
    valuesKnown_ = true;
    return true;
}

// The file is there but cannot be used now (a full or failing disk, a lock, a read-only file):
// it is left where it is, with what can be read of it in memory, and tried again as the game
// goes on. A file that cannot even be read is never written this session.
void Preferences::Impl::CarryOnWithout(const fs::path& file, const std::string& reason) {
    if (!valuesKnown_) {
        std::string readReason;
        if (ReadOnly(file, readReason) != Status::Ok) {
            GiveUpOnFile("Preferences file " + Quoted(file) + " could not be read (" + reason +
                         "); left it untouched");
            return;
        }
        valuesKnown_ = true;
    }
    mode = Mode::Retrying;
    lastError_ = reason;
    nextAttempt_ = Clock::now() + options_.retryEvery;
    log_->Error("Preferences file " + Quoted(file) + " cannot be written now (" + reason + "); " +
                (existedAtOpen_ ? "playing on with its values, " : "") +
                "keeping changes in memory and trying again");
}

// Opens the file only to read it, for a file that cannot be opened to write.
Preferences::Impl::Status Preferences::Impl::ReadOnly(const fs::path& file, std::string& reason) {
    Status status = Connect(file, SQLITE_OPEN_READONLY, reason);
    if (status == Status::Ok) status = CheckIntegrity(reason);
    bool hasTable = false;
    if (status == Status::Ok) status = CheckLayout(hasTable, reason);
    if (status == Status::Ok && hasTable) status = LoadValues(reason);
    Disconnect();
    return status;
}

Preferences::Impl::Status Preferences::Impl::OpenDatabase(const fs::path& file, bool load,
                                                          std::string& reason) {
    existedAtOpen_ = Exists(file);
    if (!existedAtOpen_) valuesKnown_ = true;  // a new file: nothing in it to miss
    Status status = Connect(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, reason);
    if (status == Status::Ok) status = CheckIntegrity(reason);
    bool hasTable = false;
    if (status == Status::Ok) status = CheckLayout(hasTable, reason);
    if (status == Status::Ok && load) {
        if (hasTable) {
            status = LoadValues(reason);
        } else {
            valuesKnown_ = true;  // no table yet: no values to miss
        }
    }
    if (status != Status::Ok) return status;
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        Disconnect();
        return Status::Unavailable;
    }
    status = UseWriteAheadLog(file, reason);
    if (status == Status::Ok && !hasTable) status = CreateSchema(reason);
    if (status == Status::Ok) status = PrepareStatements(reason);
    if (status == Status::Ok) ReadyForCommits();
    return status;
}

Preferences::Impl::Status Preferences::Impl::Connect(const fs::path& file, int flags, std::string& reason) {
    const char* layer = options_.fileLayer.empty() ? nullptr : options_.fileLayer.c_str();
    const int rc = sqlite3_open_v2(file.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, layer);
    if (rc != SQLITE_OK) return Fail(rc, "opening", reason);
    sqlite3_extended_result_codes(db_, 1);
    // Until the file has proved readable, closing must not delete a -wal beside it: that may
    // hold the newest writes, and it goes aside with the file.
    KeepWalOnClose(true);
    // At start-up and at the end a wait for another writer is fine; within a frame it is not.
    sqlite3_busy_timeout(db_, static_cast<int>(connectWait_.count()));
    // The file is outside data: nothing in it may run code or change how our statements behave.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    return Status::Ok;
}

// Reading the header and pages is where garbage shows.
Preferences::Impl::Status Preferences::Impl::CheckIntegrity(std::string& reason) {
    Query check(db_, "PRAGMA quick_check");
    if (!check.NextRow()) return Fail(check, "reading", reason);
    if (check.Text(0) != "ok") return Reject(check, "integrity check failed", reason);
    return Status::Ok;
}

// A layout version we know, and no objects but our table and its key index.
Preferences::Impl::Status Preferences::Impl::CheckLayout(bool& hasTable, std::string& reason) {
    Query versionQuery(db_, "PRAGMA user_version");
    if (!versionQuery.NextRow()) return Fail(versionQuery, "reading", reason);
    const sqlite3_int64 version = versionQuery.Int(0);
    if (version < 0 || version > kSchemaVersion)
        return Reject(versionQuery, "unknown layout version " + std::to_string(version), reason);
    versionQuery.Finish();

    Query objects(db_, "SELECT type, name FROM sqlite_master");
    int others = 0;
    while (objects.NextRow()) {
        const std::string_view t = objects.Text(0);
        const std::string_view n = objects.Text(1);
        if (t == "table" && n == "prefs") {
            hasTable = true;
        } else if (!(t == "index" && n.starts_with("sqlite_autoindex_prefs_"))) {
            ++others;
        }
    }
    if (objects.rc() != SQLITE_DONE) return Fail(objects, "reading", reason);
    if (others > 0 || (!hasTable && version != 0))
        return Reject(objects, "not a preferences database", reason);
    objects.Finish();
    return hasTable ? CheckColumns(reason) : Status::Ok;
}

Preferences::Impl::Status Preferences::Impl::CheckColumns(std::string& reason) {
    Query info(db_, "PRAGMA table_info(prefs)");
    std::string columns;
    bool keyIsPrimary = false;
    while (info.NextRow()) {
        const std::string_view n = info.Text(1);
        columns += std::string(n) + ",";
        if (n == "key" && info.Int(5) == 1) keyIsPrimary = true;
    }
    if (info.rc() != SQLITE_DONE) return Fail(info, "reading", reason);
    if (columns != "key,kind,value," || !keyIsPrimary) return Reject(info, "unexpected table layout", reason);
    return Status::Ok;
}

Preferences::Impl::Status Preferences::Impl::UseWriteAheadLog(const fs::path& file, std::string& reason) {
    Query wal(db_, "PRAGMA journal_mode=WAL");
    if (!wal.NextRow()) return Fail(wal, "switching to WAL", reason);
    const std::string journal(wal.Text(0));
    wal.Finish();
    if (journal != "wal")
        log_->Warning("Preferences file " + Quoted(file) + " stays in journal mode '" + LogText(journal) +
                      "'");
    int rc = SQLITE_OK;
    if (!Exec("PRAGMA synchronous=NORMAL", rc)) return Fail(rc, "configuring", reason);
    // Folding the log back takes milliseconds (it waits for the disk): never by itself inside a
    // frame's commit, but where FoldLog is called, or past Preferences::kLogPagesBound.
    if (!Exec("PRAGMA wal_autocheckpoint=0", rc)) return Fail(rc, "configuring", reason);
    if (journal == "wal") sqlite3_wal_hook(db_, &Impl::CountLog, this);
    return Status::Ok;
}

Preferences::Impl::Status Preferences::Impl::CreateSchema(std::string& reason) {
    int rc = SQLITE_OK;
    if (!Exec("BEGIN IMMEDIATE;"
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT "
              "ROWID;"
              "PRAGMA user_version=1;"
              "COMMIT",
              rc))
        return Fail(rc, "creating the table", reason);
    return Status::Ok;
}

Preferences::Impl::Status Preferences::Impl::LoadValues(std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "reading", reason);
    ValueMap loaded;
    int skipped = 0;
    std::string firstSkipped;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key = keyText != nullptr
                              ? std::string(keyText, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)))
                              : "";
        if (const std::optional<Value> value = DecodeRow(stmt)) {
            loaded[std::move(key)] = *value;
        } else if (skipped++ == 0) {
            firstSkipped = key;
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Fail(rc, "reading", reason);
    if (skipped > 0) {
        log_->Warning("Skipped " + std::to_string(skipped) + " unreadable preference entries in " +
                      Quoted(path) + " (first key '" + LogText(firstSkipped) + "')");
    }
    values = std::move(loaded);
    valuesKnown_ = true;
    return Status::Ok;
}

Preferences::Impl::Status Preferences::Impl::PrepareStatements(std::string& reason) {
    constexpr unsigned kKeep = SQLITE_PREPARE_PERSISTENT;
    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&upsert_,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& s : statements) {
        if (const int rc = sqlite3_prepare_v3(db_, s.sql, -1, kKeep, s.stmt, nullptr); rc != SQLITE_OK)
            return Fail(rc, "preparing statements", reason);
    }
    return Status::Ok;
}

// From here on a busy file fails the commit at once; it is retried next frame.
void Preferences::Impl::ReadyForCommits() {
    sqlite3_busy_timeout(db_, 0);
    KeepWalOnClose(false);
}

bool Preferences::Impl::RunCommit(std::string& error) {
    auto step = [&](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc == SQLITE_DONE) return true;
        error = sqlite3_errmsg(db_);
        return false;
    };
    if (!step(begin_)) return false;
    bool ok = true;
    for (const auto& [key, value] : pending) {
        // Keys are bound with their length: they may hold any bytes.
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert_, 2, kKindInt);
            sqlite3_bind_int(upsert_, 3, *i);
        } else {
            sqlite3_bind_int(upsert_, 2, kKindFloat);
            sqlite3_bind_double(upsert_, 3, static_cast<double>(std::get<float>(value)));
        }
        ok = step(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (!ok) break;
    }
    if (ok && step(commit_)) return true;
    if (sqlite3_get_autocommit(db_) == 0) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    return false;
}

int Preferences::Impl::CountLog(void* self, sqlite3* /*db*/, const char* /*schema*/, int pages) {
    static_cast<Impl*>(self)->logPages_ = pages;
    return SQLITE_OK;
}

// Every committed write is in the log already, so a fold that fails or is put off loses
// nothing; it is tried again at the next call.
void Preferences::Impl::FoldLog(int checkpoint) {
    if (db_ == nullptr || logPages_ == 0) return;
    int logged = 0;
    int folded = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, checkpoint, &logged, &folded);
    if (rc == SQLITE_OK) {
        if (logged <= 0 || folded >= logged) logPages_ = 0;
        return;
    }
    if (!IsTransient(rc))
        log_->Warning("Could not fold the preferences log of " + Quoted(path) + " back into the file (" +
                      LogText(sqlite3_errmsg(db_)) + ")");
}

// Tries the file again, at most every FileOptions::retryEvery unless `now`, waiting up to
// `wait` for a lock. The values in memory stay as they are: they are the file's and this
// session's writes on top.
bool Preferences::Impl::Reconnect(bool now, std::chrono::milliseconds wait) {
    const Clock::time_point t = Clock::now();
    if (!now && t < nextAttempt_) return false;
    nextAttempt_ = t + options_.retryEvery;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);  // the folder may be the part that was missing
    std::string reason;
    connectWait_ = wait;
    const Status status = OpenDatabase(path, false, reason);
    connectWait_ = options_.wait;
    if (status != Status::Ok) {
        lastError_ = reason;
        return false;
    }
    mode = Mode::Saving;
    log_->Info("Preferences file " + Quoted(path) +
               " can be written again; saving the changes kept in memory");
    return true;
}

void Preferences::Impl::Commit() {
    // Part of a batch saved alone is what a batch is there to prevent.
    if (pending.empty() || openBatches > 0) return;
    switch (mode) {
        case Mode::Memory:
            pending.clear();
            return;
        case Mode::Unsaved:
        case Mode::Closed:
            return;  // kept in memory, and counted when the session closes
        case Mode::Retrying:
            if (!Reconnect(false, std::chrono::milliseconds(0))) return;
            break;
        case Mode::Saving:
            break;
    }
    std::string error;
    if (RunCommit(error)) {
        pending.clear();
        if (failedCommits_ > 0) {
            log_->Info("Preferences saved to " + Quoted(path) + " after " + std::to_string(failedCommits_) +
                       " failed attempts");
        }
        failedCommits_ = 0;
        if (logPages_ >= Preferences::kLogPagesBound) FoldLog(SQLITE_CHECKPOINT_PASSIVE);
        return;
    }
    lastError_ = error;
    if (failedCommits_++ % kFailureReportInterval == 0) {
        log_->Error("Could not save " + std::to_string(pending.size()) + " preference changes to " +
                    Quoted(path) + " (" + LogText(error) + "); keeping them for the next attempt");
    }
}

std::size_t Preferences::Impl::Close() {
    if (mode == Mode::Memory) {
        pending.clear();
        return 0;
    }
    if (mode == Mode::Closed) return unsavedAtClose_;
    // Frames retry at the next frame; here there is no next one, so wait a little instead.
    const Clock::time_point deadline = Clock::now() + options_.wait;
    while (!pending.empty() && openBatches == 0 && mode != Mode::Unsaved) {
        const auto left =
            std::max(std::chrono::milliseconds(0),
                     std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
        if (mode == Mode::Retrying) Reconnect(true, left);
        if (mode == Mode::Saving) {
            sqlite3_busy_timeout(db_, static_cast<int>(left.count()));
            std::string error;
            if (RunCommit(error)) {
                pending.clear();
                break;
            }
            lastError_ = error;
        }
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(
            std::min<Clock::duration>(std::chrono::milliseconds(50), deadline - Clock::now()));
    }
    unsavedAtClose_ = pending.size();
    if (unsavedAtClose_ > 0) {
        log_->Error(std::to_string(unsavedAtClose_) +
                    (unsavedAtClose_ == 1 ? " preference change" : " preference changes") +
                    " could not be saved to " + (path.empty() ? std::string("any file") : Quoted(path)) +
                    " (" + LogText(lastError_) + ")");
    }
    Disconnect();
    mode = Mode::Closed;
    return unsavedAtClose_;
}

// ---------------------------------------------------------------------------------------------

Preferences::Preferences(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Preferences::~Preferences() {
    impl_->Commit();
}

std::size_t Preferences::Close() {
    return impl_->Close();
}

std::unique_ptr<Preferences> Preferences::InMemory() {
    return std::unique_ptr<Preferences>(new Preferences(std::make_unique<Impl>()));
}

std::unique_ptr<Preferences> Preferences::OpenFile(const fs::path& file, Log& log,
                                                   const FileOptions& options) {
    auto impl = std::make_unique<Impl>(log, options);
    impl->Open(file);
    return std::unique_ptr<Preferences>(new Preferences(std::move(impl)));
}

fs::path Preferences::DefaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "fangforge" / "";
    const char* home = std::getenv("HOME");
    std::string homeDir = home != nullptr && home[0] == '/' ? home : "";
    if (homeDir.empty()) {
        // No usable $HOME: ask the password database, the way a login shell would have set it.
        passwd entry{};
        passwd* result = nullptr;
        char buf[4096];
        if (getpwuid_r(getuid(), &entry, buf, sizeof buf, &result) == 0 && result != nullptr &&
            result->pw_dir != nullptr && result->pw_dir[0] == '/')
            homeDir = result->pw_dir;
    }
    if (homeDir.empty()) homeDir = fs::temp_directory_path().string();
    return fs::path(homeDir) / ".local" / "share" / "fangforge" / "";
}

int Preferences::GetInt(std::string_view key) const {
    const auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return 0;
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : 0;
}

float Preferences::GetFloat(std::string_view key) const {
    const auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return 0.0f;
    const float* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : 0.0f;
}

bool Preferences::HasKey(std::string_view key) const {
    return impl_->values.find(key) != impl_->values.end();
}

void Preferences::SetInt(std::string_view key, int value) {
    impl_->Write(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    impl_->Write(key, value);
}

void Preferences::Commit() {
    impl_->Commit();
}

void Preferences::FoldLog() {
    impl_->FoldLog(SQLITE_CHECKPOINT_TRUNCATE);
}

std::size_t Preferences::pendingWrites() const {
    return impl_->pending.size();
}

bool Preferences::persistent() const {
    return impl_->persistent();
}

const fs::path& Preferences::path() const {
    return impl_->path;
}

// ---------------------------------------------------------------------------- batches

namespace {

std::optional<Value> Lookup(const ValueMap& map, std::string_view key) {
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

void Restore(ValueMap& map, const std::string& key, const std::optional<Value>& value) {
    if (value) {
        map.insert_or_assign(key, *value);
    } else if (const auto it = map.find(key); it != map.end()) {
        map.erase(it);
    }
}

}  // namespace

void Preferences::Impl::Write(std::string_view key, Value value) {
    if (openBatches > 0) undo.push_back({std::string(key), Lookup(values, key), Lookup(pending, key)});
    values.insert_or_assign(std::string(key), value);
    pending.insert_or_assign(std::string(key), value);
}

void Preferences::Impl::RollBack(std::size_t mark) {
    // Newest first, so a key written twice ends as it was before the first write.
    while (undo.size() > mark) {
        const Undo& u = undo.back();
        Restore(values, u.key, u.value);
        Restore(pending, u.key, u.pending);
        undo.pop_back();
    }
}

Preferences::Batch::Batch(Preferences& prefs)
    : prefs_(prefs), mark_(prefs.impl_->undo.size()), uncaught_(std::uncaught_exceptions()) {
    ++prefs_.impl_->openBatches;
}

void Preferences::Batch::Abandon() {
    prefs_.impl_->RollBack(mark_);
    abandoned_ = true;
}

Preferences::Batch::~Batch() {
    Impl& impl = *prefs_.impl_;
    // Unwinding from an exception thrown inside the batch: its writes may be half done.
    if (abandoned_ || std::uncaught_exceptions() > uncaught_) impl.RollBack(mark_);
    if (--impl.openBatches > 0) return;
    impl.undo.clear();
    impl.Commit();
}

}  // namespace ff
