#pragma once
// The player's persistent key-value settings: integers and strings in an
// SQLite file.
//
// - Every read goes to the database (no cache), so a write made through any
//   other connection to the same file is seen by the next read.
// - Every write is its own committed transaction.
// - A key holds either an integer or a string. GetInt of a key holding a
//   string returns the default, and GetString of an integer likewise.
// - Nothing here throws or crashes on a bad file or a failing disk: a damaged
//   file is moved aside and a fresh store started; when no file can be used at
//   all the store runs in memory for the session. Each case logs an error.
//
// Thread-safe, though the game uses it from the main thread only.
#include <memory>
#include <string>

namespace orvo {

class SettingsStore {
public:
    // Opens (creating if needed, with its parent folder) the store at
    // `filePath`. Never returns null: on failure the result is an in-memory
    // store (isInMemory() true) and the reason is in the log.
    static std::unique_ptr<SettingsStore> Open(const std::string& filePath);
    // A store that lives only as long as this object (tests, fallback).
    static std::unique_ptr<SettingsStore> OpenInMemory();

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

    // The file asked for in Open (also after falling back to memory);
    // empty for OpenInMemory().
    std::string path() const;
    bool isInMemory() const;

private:
    struct Impl;
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace orvo
