// Goal, border and pickups through the real physics: the ball is moved
// into the trigger volumes of a played level.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "LevelFixture.h"
#include "level/PropScript.h"
#include "platform/ParticleSystem.h"
#include "platform/SphereCollider.h"

using namespace orvo;

// Checks what happens when the ball enters the goal, the border and the pickups, by setting it
// down inside their volumes and letting the physics run. SetUp plays level 1 and waits for the
// ball to land, so each test begins with a level in play. MoveBallTo then does the work, and the
// tests read the result from the level's outcome and counters, the particle systems under the
// goal, the sounds and the effect pool. The order of moves matters: the first of goal and border
// to be reached settles the outcome, and a volume must be left before it can be entered again.
class TriggersTest : public ::testing::Test {
protected:
    void SetUp() override {
        lf.Play(1);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // ball that never landed.
        ASSERT_TRUE(lf.Land());
    }
    void MoveBallTo(const Vector3& p, int frames = 6) {
        // Without this the ball would keep its old speed and could leave the volume again before
        // the frames are over.
        lf.body()->set_velocity(Vector3::zero());
        lf.ball()->transform()->set_position(p);
        lf.fx.game.Frames(frames);
    }
    Transform* Goal() { return lf.level()->GoalTrm; }
    Transform* Border() { return lf.level()->PlacedLayout()->transform()->Find("Border"); }

    LevelFixture lf;
};

TEST_F(TriggersTest, TheBallInTheGoalWinsOnceAndFiresTheGoalEffect) {
    // The point is given in the goal's own space, so the test holds wherever the layout puts the
    // goal.
    Vector3 inside = Goal()->TransformPoint({6, 1, 3});
    MoveBallTo(inside);
    EXPECT_EQ(lf.level()->LastOutcome(), std::optional<bool>(true));
    EXPECT_FALSE(lf.level()->IsPlay());
    EXPECT_TRUE(LevelFixture::SoundPlaying("Goal"));
    auto effects = Goal()->gameObject()->GetComponentsInChildren<ParticleSystem>(true);
    ASSERT_FALSE(effects.empty());
    Transform* fx = effects.front()->transform();
    EXPECT_EQ(fx->parent(), Goal());
    EXPECT_EQ(fx->localPosition(), (Vector3{11.8f, 0, 0}));
    EXPECT_TRUE(effects.front()->isPlaying());

    // Out and in again: nothing more.
    MoveBallTo(Goal()->TransformPoint({0, 2, -20}));
    MoveBallTo(inside);
    // A second win would have added another set of particle systems under the goal.
    EXPECT_EQ(Goal()->gameObject()->GetComponentsInChildren<ParticleSystem>(true).size(), effects.size());
}

TEST_F(TriggersTest, TheWholeGoalEffectBurstsAtTheGoal) {
    MoveBallTo(Goal()->TransformPoint({6, 1, 3}));
    ASSERT_EQ(lf.level()->LastOutcome(), std::optional<bool>(true));
    auto bursts = Goal()->gameObject()->GetComponentsInChildren<ParticleSystem>(true);
    ASSERT_EQ(bursts.size(), 3u) << "the right post, the left post and the net";
    // Particles fly in world space from where they were emitted: every
    // burst must have gone off at the goal, none at the world origin.
    Vector3 goal = Goal()->position();
    for (ParticleSystem* burst : bursts) {
        const std::string& name = burst->gameObject()->name();
        EXPECT_TRUE(burst->isPlaying()) << name;
        // With no particles the loop below would leave `farthest` at 0 and the distance check
        // would pass without testing anything.
        ASSERT_GT(burst->particleCount(), 0) << name;
        float farthest = 0;
        for (const Particle& p : burst->particles()) farthest = std::max(farthest, (p.position - goal).magnitude());
        // A burst at the world origin would lie about as far off as the goal itself is, so this
        // bound catches it only while the goal stands well beyond 16 units from the origin.
        EXPECT_LT(farthest, 16.0f) << name << " bursts away from the goal at " << goal.z;
    }
}

TEST_F(TriggersTest, AfterTheBorderTheGoalDoesNothing) {
    MoveBallTo(Border()->position() + Vector3(0, 0.5f, 0));
    ASSERT_EQ(lf.level()->LastOutcome(), std::optional<bool>(false));
    EXPECT_FALSE(lf.level()->IsPlay());
    // Counted before the ball reaches the goal, so the later comparison shows that nothing was
    // added.
    size_t effects = Goal()->gameObject()->GetComponentsInChildren<ParticleSystem>(true).size();
    MoveBallTo(Goal()->TransformPoint({6, 1, 3}));
    EXPECT_EQ(lf.level()->LastOutcome(), std::optional<bool>(false));
    EXPECT_FALSE(LevelFixture::SoundPlaying("Goal"));
    EXPECT_EQ(Goal()->gameObject()->GetComponentsInChildren<ParticleSystem>(true).size(), effects);
}

TEST_F(TriggersTest, EachPickupCountsOnceAndAKeyPlaysTheCoinSound) {
    PropScript* coin = lf.level()->PlacedCoins()[0].get();
    PropScript* key = lf.level()->PlacedKeys()[0].get();
    Vector3 coinAt = coin->transform()->position();
    MoveBallTo(coinAt);
    EXPECT_EQ(lf.level()->AcquisitionCoin, 1);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    // Moves the ball out of the coin's reach first, so that coming back would be a new entry.
    MoveBallTo(coinAt + Vector3(0, 0, -4));
    MoveBallTo(coinAt);
    EXPECT_EQ(lf.level()->AcquisitionCoin, 1) << "a collected pickup is gone";

    // The coin collected above may still be sounding; stopped here, the sound can only come from
    // the key.
    AudioManager::Instance()->Stop("GetCoin");
    MoveBallTo(key->transform()->position());
    EXPECT_EQ(lf.level()->AcquisitionKey, 1);
    EXPECT_EQ(lf.level()->AcquisitionCoin, 1) << "a key is not a coin";
    EXPECT_TRUE(LevelFixture::SoundPlaying("GetCoin"));
    EXPECT_FALSE(key->gameObject()->activeSelf());
}

TEST_F(TriggersTest, PickupEffectsReturnToThePoolTwoSecondsAfterShowing) {
    const auto& coins = lf.level()->PlacedCoins();
    // Four frames for each coin keep both pickups within about 0.13 s, so neither effect has
    // reached its two seconds when the pool is first counted.
    MoveBallTo(coins[0]->transform()->position(), 4);
    MoveBallTo(coins[1]->transform()->position(), 4);
    EXPECT_EQ(lf.level()->AcquisitionCoin, 2);
    EXPECT_EQ(lf.pool()->FreePropGetFXCount(), 0u) << "two effects, both still showing";
    lf.fx.game.Seconds(2.1);
    EXPECT_EQ(lf.pool()->FreePropGetFXCount(), 2u);
}

TEST_F(TriggersTest, OnlyTheBallCollectsPickups) {
    PropScript* coin = lf.level()->PlacedCoins()[0].get();
    GameObject* other = lf.fx.game.scene().CreateGameObject("Stranger");
    other->transform()->set_position(coin->transform()->position());
    // With a body and a collider the stranger overlaps the coin physically, so it must be refused
    // for not being the ball.
    other->AddComponent<Rigidbody>();
    other->AddComponent<SphereCollider>();
    lf.fx.game.Frames(6);
    EXPECT_TRUE(coin->gameObject()->activeSelf());
    EXPECT_EQ(lf.level()->AcquisitionCoin, 0);
}

TEST_F(TriggersTest, LevelCloseRecyclesCollectedAndUncollectedPickups) {
    MoveBallTo(lf.level()->PlacedCoins()[0]->transform()->position());
    // The pointers serve only as identities, to recognise the same objects after the next level is
    // placed.
    std::set<PropScript*> oldCoins;
    for (auto& c : lf.level()->PlacedCoins()) oldCoins.insert(c.get());
    lf.fx.game.Frames(1);  // the collected coin's effect is running
    lf.level()->EndLevel(true);
    // Closing opens the start screen, which places the next level from the pool.
    lf.level()->LevelClose(true);
    EXPECT_EQ(lf.level()->AcquisitionCoin, 0);
    size_t reused = 0;
    for (auto& c : lf.level()->PlacedCoins()) reused += oldCoins.count(c.get());
    // The next level may hold a different number of coins. With 5 old and 3 new, all 3 must be old
    // ones; with 3 old and 5 new, all 3 old ones must reappear.
    EXPECT_EQ(reused, std::min(oldCoins.size(), lf.level()->PlacedCoins().size()))
        << "collected and uncollected coins alike went back to the pool and came out again";
}
