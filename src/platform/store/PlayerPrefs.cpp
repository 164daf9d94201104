#include "platform/PlayerPrefs.h"

#include <memory>

#include "platform/Engine.h"
#include "platform/SettingsStore.h"

namespace orvo {
namespace {

SettingsStore* current = nullptr;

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

void PlayerPrefs::SaveUnsaved() {
    if (current) current->SaveUnsaved();
}

namespace {
// Values held back by another program's lock go to the file as soon as it is free.
[[maybe_unused]] const bool savesAfterEveryFrame = (Engine::AddFrameEndWork([] { PlayerPrefs::SaveUnsaved(); }), true);
}  // namespace

// The store is the one in use when the transaction starts: a store swapped
// meanwhile (tests only) does not receive half of it.
PlayerPrefs::Transaction::Transaction() : store_(Store()) { store_->BeginTransaction(); }

PlayerPrefs::Transaction::~Transaction() {
    if (!done_) store_->RollbackTransaction();
}

void PlayerPrefs::Transaction::Commit() {
    if (done_) return;
    done_ = true;
    store_->CommitTransaction();
}

}  // namespace orvo
