#pragma once
// The settings store as game code reaches it: static calls on the current
// store.
//
// The launcher opens the player's store file and hands it over with
// SetStore(). Until then (and after SetStore(nullptr)) calls go to an
// in-memory store created on first use, so unit tests of game logic work
// without a file and never touch the player's data. Nothing of that
// in-memory store is saved, but it lives for the whole process: a test that
// needs a clean slate calls DeleteAll() or sets a store of its own.
//
// Main thread only.
#include <string>

namespace orvo {

class SettingsStore;

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Not owned: the caller keeps `store` alive until it is replaced or
    // SetStore(nullptr) is called.
    static void SetStore(SettingsStore* store);
    // The store in use; never null.
    static SettingsStore* Store();
};

}  // namespace orvo
