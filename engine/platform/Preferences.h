#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace ff {

class Log;

// The game's persisted key/value store. Keys are case-sensitive; each holds either a 32-bit int
// or a 32-bit float. Reads come from memory and see writes at once; writes are buffered until
// Commit(), which saves all of them in one transaction (all or none). Main thread only.
class Preferences {
public:
    static constexpr const char* kFileName = "prefs.db";
    // The most pages (4 KiB each; a commit of a few keys writes one) the log may hold before a
    // commit folds it back itself.
    static constexpr int kLogPagesBound = 4096;

    // How a file store deals with a disk that cannot be used right now.
    struct FileOptions {
        // The SQLite file layer to go through, by its registered name; empty: the default one.
        std::string fileLayer;
        // How long opening waits for a file another process has locked, and how long Close()
        // keeps trying to save what is pending.
        std::chrono::milliseconds wait{2000};
        // How often a store that could not open its file tries again while the game goes on.
        std::chrono::milliseconds retryEvery{2000};
    };

    // A store that keeps nothing by design: Commit() just forgets the pending writes.
    static std::unique_ptr<Preferences> InMemory();
    // Opens (or creates) the SQLite file, creating the folder when missing. Only a file SQLite
    // reports as damaged (not a database, failed integrity check, not laid out as ours) is
    // moved aside, and the store starts empty. A file that cannot be used for any other reason
    // (a full or failing disk, a lock, a read-only file, a folder that cannot be read) is left
    // where it is: the store loads what it can read of it, keeps the game's writes in memory
    // and tries again as it goes. A file whose values could not be read at all is never
    // written by this session (its writes would replace values the game never saw). Each such
    // case is logged once. Never returns null.
    static std::unique_ptr<Preferences> OpenFile(const std::filesystem::path& file, Log& log,
                                                 const FileOptions& options);
    static std::unique_ptr<Preferences> OpenFile(const std::filesystem::path& file, Log& log) {
        return OpenFile(file, log, FileOptions{});
    }
    // $XDG_DATA_HOME/fangforge/ when set and absolute, else $HOME/.local/share/fangforge/.
    static std::filesystem::path DefaultFolder();

    ~Preferences();  // commits once, without waiting (call Close() to wait and to hear the outcome)
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // 0 when the key is absent or holds the other kind.
    [[nodiscard]] int GetInt(std::string_view key) const;
    [[nodiscard]] float GetFloat(std::string_view key) const;
    [[nodiscard]] bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);

    // Saves every write since the last successful commit in one transaction. Does nothing when
    // nothing is pending. On failure the error is logged and the writes stay pending.
    void Commit();
    // Commits append to the file's log, which is folded back into the database only here (it
    // waits for the disk: milliseconds), so call it where a frame may take long: scene loads
    // and pauses. A log that grows past kLogPagesBound in a long stretch without them is
    // folded by the commit that passes it. A commit is kept as safely either way.
    void FoldLog();
    // Keys written since the last successful commit (several writes to one key count once).
    [[nodiscard]] std::size_t pendingWrites() const;

    // The end of a session: saves what is pending, trying again for FileOptions::wait (a lock
    // is waited for with SQLite's busy timeout), and then stops saving. Returns how many changes
    // could not be saved; when there are any, one error line says how many and where. Reads
    // still work afterwards; writes are kept in memory only. 0 for InMemory().
    std::size_t Close();

    // Writes that are saved together or not at all, such as a purchase's new balance and the
    // key that says the item is owned: a crash part-way leaves both old. While a batch is open
    // Commit() saves nothing; when the outermost batch closes, everything written is committed
    // in one transaction at once. A batch left by an exception, or abandoned, takes its writes
    // back (reads see the old values again) and saves none of them. Batches may nest; an inner
    // one joins the outer one's transaction. A batch must not outlive its store.
    class Batch {
    public:
        explicit Batch(Preferences& prefs);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Takes back every write made since this batch opened, and any made after, up to its
        // close: closing it then saves none of them.
        void Abandon();

    private:
        Preferences& prefs_;
        std::size_t mark_;
        int uncaught_;
        bool abandoned_ = false;
    };

    // True while an open file takes the commits; false for InMemory(), after Close(), and
    // while the file cannot be used (the writes wait in memory).
    [[nodiscard]] bool persistent() const;
    // The file the store saves to, or would once it can; empty for InMemory() and for a name
    // that is no file at all.
    [[nodiscard]] const std::filesystem::path& path() const;

private:
    class Impl;

    explicit Preferences(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ff
