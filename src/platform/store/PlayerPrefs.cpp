/*
 * Forwards static preference calls to the installed SettingsStore, or to an in-memory one while
 * none is installed.
 */
#include "platform/PlayerPrefs.h"

#include <memory>

#include "platform/SettingsStore.h"

namespace orvo {
namespace {

// Not owned: whoever installs a store must keep it alive until it is replaced or set to null.
SettingsStore* current = nullptr;

// Created on first use and kept for the process; its values are not carried over to a store
// installed later.
SettingsStore* FallbackStore() {
    static std::unique_ptr<SettingsStore> store = SettingsStore::OpenInMemory();
    return store.get();
}

}  // namespace

void PlayerPrefs::SetStore(SettingsStore* store) { current = store; }

SettingsStore* PlayerPrefs::Store() { return current ? current : FallbackStore(); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store()->GetInt(key, defaultValue); }

void PlayerPrefs::SetInt(const std::string& key, int value) { Store()->SetInt(key, value); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store()->GetString(key, defaultValue);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store()->SetString(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) { return Store()->HasKey(key); }

void PlayerPrefs::DeleteKey(const std::string& key) { Store()->DeleteKey(key); }

void PlayerPrefs::DeleteAll() { Store()->DeleteAll(); }

}  // namespace orvo
