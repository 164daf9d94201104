// The persisted player state and its notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/GameTools.h"
#include "platform/PlayerPrefs.h"

using orvo::PlayerPrefs;

class GameToolsTest : public ::testing::Test {
protected:
    GameFixture fx;
};

TEST_F(GameToolsTest, FreshStoreGivesTheDefaults) {
    EXPECT_EQ(GameTools::Level(), 1);
    EXPECT_EQ(GameTools::NowBall(), "Coin4");
    EXPECT_EQ(GameTools::Coin(), 0);
    EXPECT_EQ(GameTools::KeyCount(), 0);
    EXPECT_TRUE(GameTools::IsSound());
    EXPECT_TRUE(GameTools::IsVibration());
    EXPECT_FALSE(PlayerPrefs::HasKey("Level")) << "reading a default writes nothing";
}

TEST_F(GameToolsTest, KeyCountIsStoredClamped) {
    struct Case { int written; int stored; } cases[] = {{5, 3}, {3, 3}, {-1, 0}, {0, 0}, {2, 2}};
    for (auto c : cases) {
        GameTools::SetKeyCount(c.written);
        EXPECT_EQ(PlayerPrefs::GetInt("KeyCount", -99), c.stored) << c.written;
    }
    GameTools::SetKeyCount(GameTools::KeyCount() - 5);
    EXPECT_EQ(GameTools::KeyCount(), 0);
}

TEST_F(GameToolsTest, BoolsReadTrueOnlyForOne) {
    PlayerPrefs::SetInt("IsSound", 2);
    EXPECT_FALSE(GameTools::IsSound());
    GameTools::SetIsSound(true);
    EXPECT_EQ(PlayerPrefs::GetInt("IsSound", -1), 1);
    GameTools::SetIsVibration(false);
    EXPECT_EQ(PlayerPrefs::GetInt("IsVibration", -1), 0);
    EXPECT_FALSE(GameTools::IsVibration());
}

TEST_F(GameToolsTest, NotificationsFireAfterEveryWriteInSubscriptionOrder) {
    std::vector<std::string> calls;
    GameTools::updateKeyCountAction += [&] { calls.push_back("a" + std::to_string(GameTools::KeyCount())); };
    GameTools::updateKeyCountAction += [&] { calls.push_back("b"); };
    GameTools::updateCoinAction += [&] { calls.push_back("coin"); };
    GameTools::SetKeyCount(7);
    GameTools::SetCoin(0);
    GameTools::SetCoin(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a3", "b", "coin", "coin"}))
        << "a listener sees the clamped value; an unchanged value still notifies";
    int level = 0, ball = 0;
    GameTools::UpdateLevelAction += [&] { ++level; };
    GameTools::updateNowBallAction += [&] { ++ball; };
    GameTools::SetLevel(4);
    GameTools::SetNowBall("Box2");
    GameTools::SetIsSound(false);  // no notification of its own
    EXPECT_EQ(level, 1);
    EXPECT_EQ(ball, 1);
}

TEST_F(GameToolsTest, ReadsThroughToTheStore) {
    GameTools::SetCoin(10);
    fx.game.store().SetInt("Coin", 250);  // another writer
    EXPECT_EQ(GameTools::Coin(), 250);
    fx.game.store().SetInt("Level", -4);
    EXPECT_EQ(GameTools::Level(), 1) << "no level below 1 exists: it plays as level 1";
    fx.game.store().SetInt("Level", 0);
    EXPECT_EQ(GameTools::Level(), 1);
}

TEST_F(GameToolsTest, TuningValuesStartAtTheirConstants) {
    EXPECT_EQ(GameTools::MoveSpeed(), 17);
    EXPECT_EQ(GameTools::FlyMin(), 20);
    EXPECT_EQ(GameTools::FlyMax(), 80);
    EXPECT_EQ(GameTools::FlySpeed(), 146);
    EXPECT_EQ(GameTools::ByFly(), 60);
    EXPECT_EQ(GameTools::MaxUp(), 11);
    EXPECT_EQ(GameTools::StartMove(), 202);
    EXPECT_EQ(GameTools::FlyStartMove(), 10);
    EXPECT_EQ(GameTools::CameraRota(), 0.82f);
    EXPECT_EQ(GameTools::CameraMove(), 0.02f);
    EXPECT_EQ(GameTools::BallMass(), 1.0f);
    EXPECT_EQ(GameTools::FlyUp(), 1.33f);
    EXPECT_EQ(GameTools::Drag(), 0.82f);
    EXPECT_EQ(GameTools::TouchSen(), 35.0f);
    EXPECT_EQ(GameTools::DownForce(), 10.0f);
    GameTools::SetMoveSpeed(30);
    EXPECT_EQ(GameTools::MoveSpeed(), 30);
    EXPECT_FALSE(PlayerPrefs::HasKey("MoveSpeed")) << "tuning is never persisted";
}
