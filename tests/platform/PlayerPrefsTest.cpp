/*
 * Checks that the static PlayerPrefs calls reach the SettingsStore passed to SetStore, and that
 * passing null moves them to an in-memory fallback.
 */
#include "platform/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/SettingsStore.h"

namespace orvo {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    // PlayerPrefs keeps the raw pointer between tests, but a test's store is a local destroyed
    // when its body ends, so the pointer is dropped here before another test can use it.
    void TearDown() override { PlayerPrefs::SetStore(nullptr); }
    TempDir dir_;
};

TEST_F(PlayerPrefsTest, ForwardsToTheStoreThatIsSet) {
    auto store = SettingsStore::Open(dir_.str() + "/settings.db");
    PlayerPrefs::SetStore(store.get());
    EXPECT_EQ(PlayerPrefs::Store(), store.get());
    PlayerPrefs::SetInt("Coin", 30);
    PlayerPrefs::SetString("NowBall", "Coin2");
    EXPECT_EQ(store->GetInt("Coin"), 30);
    // The default differs from the stored value, so getting Coin2 back proves a real lookup.
    EXPECT_EQ(PlayerPrefs::GetString("NowBall", "Coin4"), "Coin2");
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("Coin"));
    PlayerPrefs::DeleteKey("Coin");
    EXPECT_FALSE(store->HasKey("Coin"));
}

TEST_F(PlayerPrefsTest, WithoutAStoreUsesAnInMemoryOneThatNeverTouchesAFile) {
    auto file = SettingsStore::Open(dir_.str() + "/settings.db");
    PlayerPrefs::SetStore(file.get());
    PlayerPrefs::SetStore(nullptr);
    SettingsStore* fallback = PlayerPrefs::Store();
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(fallback->isInMemory());
    PlayerPrefs::SetInt("KeyCount", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("KeyCount"), 2);
    EXPECT_FALSE(file->HasKey("KeyCount"));
    EXPECT_EQ(PlayerPrefs::Store(), fallback);
    // Leaves no KeyCount behind in the fallback for a later test to find.
    PlayerPrefs::DeleteAll();
}

}  // namespace
}  // namespace orvo
