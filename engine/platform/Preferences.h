#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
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

    // A store that keeps nothing: Commit() just forgets the pending writes.
    static std::unique_ptr<Preferences> InMemory();
    // Opens (or creates) the SQLite file, creating the folder when missing. A file that can't be
    // read is moved aside and logged, and the store starts empty; if no file can be used at all
    // the store falls back to memory. Never returns null.
    static std::unique_ptr<Preferences> OpenFile(const std::filesystem::path& file, Log& log);
    // $XDG_DATA_HOME/fangforge/ when set and absolute, else $HOME/.local/share/fangforge/.
    static std::filesystem::path DefaultFolder();

    ~Preferences();  // commits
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

    // True when backed by a file, false for InMemory() and for the in-memory fallback.
    [[nodiscard]] bool persistent() const;
    // The file in use; empty when not persistent.
    [[nodiscard]] const std::filesystem::path& path() const;

private:
    class Impl;

    explicit Preferences(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ff
