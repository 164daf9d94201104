#pragma once
// The player's persistent key-value settings: integers and strings in an
// SQLite file.
//
// - Every read goes to the database (no cache), so a write made through any
//   other connection to the same file is seen by the next read, except for
//   values of our own that are still waiting to be saved (below): reads see
//   those first.
// - Every write is its own committed transaction, unless it is made between
//   BeginTransaction and CommitTransaction: then all of them reach the file
//   in one transaction, or none does.
// - A key holds either an integer or a string. GetInt of a key holding a
//   string returns the default (and says so once in the log, with the key
//   and what it holds), and GetString of an integer likewise.
// - Nothing here throws, crashes or blocks for long on a bad file, a failing
//   disk or a file locked by another program:
//     * a file that SQLite cannot read as a store (garbage, damaged pages, a
//       "kv" table of another shape, another program's database) is moved
//       aside whole and a fresh store started; every key that could still be
//       read from it is copied into the fresh store first;
//     * a file that can be read but not written is played read-only: its
//       values are used, writes live in memory for the session, and one
//       warning says so;
//     * while another program holds the write lock, writes wait in memory
//       (reads see them) and are saved in order once the lock is free; a
//       write never waits for the lock longer than kBusyMilliseconds;
//     * when no file can be used at all the store runs in memory.
//   Each case logs what happened.
//
// Thread-safe, though the game uses it from the main thread only.
#include <cstddef>
#include <memory>
#include <string>

namespace orvo {

class SettingsStore {
public:
    // The longest a write or a retry waits for another program's lock.
    static constexpr int kBusyMilliseconds = 4;
    // Opening (start-up) and the last save at exit may wait longer.
    static constexpr int kOpenWaitMilliseconds = 1000;
    static constexpr int kExitWaitMilliseconds = 1000;

    // Opens (creating if needed, with its parent folder) the store at
    // `filePath`. Never returns null: on failure the result is an in-memory
    // store (isInMemory() true) and the reason is in the log.
    static std::unique_ptr<SettingsStore> Open(const std::string& filePath);
    // A store that lives only as long as this object (tests, fallback).
    static std::unique_ptr<SettingsStore> OpenInMemory();

    // Saves what is still waiting (up to kExitWaitMilliseconds for a lock);
    // what cannot be saved is named in an error line.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Absent key, a key holding a string, or an integer outside int: default.
    int GetInt(const std::string& key, int defaultValue = 0);
    void SetInt(const std::string& key, int value);
    // Absent key or a key holding an integer: default.
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // The writes made until the matching CommitTransaction are saved as one
    // SQLite transaction: after a crash either all of them are in the file
    // or none. Reads in between see them. A pair inside another pair joins
    // the outer one.
    void BeginTransaction();
    void CommitTransaction();
    // Forgets every write since the outermost BeginTransaction.
    void RollbackTransaction();
    bool inTransaction() const;

    // Saves, in the order they were made, the writes held back while
    // another program had the file locked. The engine calls it once per
    // frame; it waits at most kBusyMilliseconds.
    void SaveUnsaved();
    // Committed writes (single writes or transactions) not yet in the file.
    size_t unsavedCount() const;

    // The file asked for in Open (also after falling back to memory);
    // empty for OpenInMemory().
    std::string path() const;
    bool isInMemory() const;
    // The file is read but never written: writes last for the session.
    bool isReadOnly() const;

    // After every transaction that reaches the file, logs one info line
    //   Settings store: saved {"Coin":500,"IsUnLockCoin2":1}
    // (the values written, null for a deleted key, "*": null for
    // DeleteAll). Off by default; the kill test reads these lines to know
    // what was committed.
    void set_logSaves(bool on);

private:
    struct Impl;
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace orvo
