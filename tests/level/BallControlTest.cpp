// The ball controller's control law on a placed level: the kick threshold,
// the swipe dead zone and saturation, the per-axis steering box, the
// in-air steering direction and the wait-to-fly countdown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "level/CameraSp.h"
#include "level/ToolMagazine.h"
#include "platform/LogCapture.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

using namespace orvo;

namespace {
constexpr Vector2 kFinger{360, 300};
}

class BallControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A still camera keeps the goal-to-camera vector fixed.
        GameTools::SetCameraMove(0.0f);
        lf.Play(1);
        ASSERT_TRUE(lf.Land());
        lf.body()->set_velocity(Vector3::zero());
    }

    // Campos as the control law forms it.
    Vector3 Campos() {
        Vector3 g = lf.level()->GoalGotoCamerV3();
        return {g.x, 0, g.z};
    }
    Vector3 Mapped(Vector2 touch) { return lf.ball()->GetForceVector(Campos(), {touch.x, 0, touch.y}); }

    // Lifts a finger left down by an earlier case (an ended touch).
    void Release() {
        if (lf.fx.game.engine().input().pointerDown()) lf.Touch(false, kFinger);
    }
    // A flick whose last moved frame was `delta`, ended without moving.
    void Flick(Vector2 delta) {
        Release();
        lf.Touch(true, kFinger);
        lf.Touch(true, kFinger + delta);
        lf.Touch(false, kFinger + delta);
    }
    // A swipe of `delta` held still.
    void Hold(Vector2 delta) {
        Release();
        lf.Touch(true, kFinger);
        lf.Touch(true, kFinger + delta);
    }

    LevelFixture lf;
};

TEST_F(BallControlTest, ScreenUpRunsFromTheCameraTowardTheGoal) {
    // Level 1 starts straight behind the goal, the camera looking along +z.
    Vector3 k = lf.ball()->GetForceVector({0, 0, -30}, {30, 0, 40});
    EXPECT_NEAR(k.x, 30, 1e-4f);
    EXPECT_NEAR(k.y, 0, 1e-6f);
    EXPECT_NEAR(k.z, 40, 1e-4f);
    // Seen from the side (camera on -x looking along +x) screen-up is +x.
    Vector3 side = lf.ball()->GetForceVector({-1, 0, 0}, {0, 0, 10});
    EXPECT_NEAR(side.x, 10, 1e-4f);
    EXPECT_NEAR(side.z, 0, 1e-4f);
}

TEST_F(BallControlTest, AFlickOfExactlyTouchSenDoesNotKickButIsConsumed) {
    Vector2 delta{0, 52};
    GameTools::SetTouchSen(Mapped(delta).magnitude());
    LogCapture log;
    Flick(delta);
    EXPECT_THAT(log.texts(), Contains(HasSubstr("结束")));
    lf.ball()->OperationManage();
    EXPECT_FALSE(lf.ball()->IsWaitFly);
    EXPECT_EQ(lf.ball()->touchPhase(), TouchPhase::Began);
    EXPECT_LT(lf.body()->velocity().magnitude(), 1e-3f) << "no impulse";
}

TEST_F(BallControlTest, KickStrengthAndLiftGrowWithTheFlickPastTouchSen) {
    struct Case { float lengthInTouchSen; float strength; float lift; } cases[] = {
        {2.0f, 80.0f, 1.0f},      // q = 1: full strength FlyMax, lift min(1, FlyUp)
        {3.0f, 80.0f, 1.33f},     // longer: strength stays, lift reaches FlyUp
        {1.5f, 50.0f, 0.5f},      // q = 0.5: halfway from FlyMin to FlyMax
    };
    for (const Case& c : cases) {
        lf.body()->set_velocity(Vector3::zero());
        lf.ball()->IsWaitFly = false;
        Vector2 delta{0, 70};
        GameTools::SetTouchSen(Mapped(delta).magnitude() / c.lengthInTouchSen);
        Flick(delta);
        lf.ball()->OperationManage();
        EXPECT_TRUE(lf.ball()->IsWaitFly) << c.lengthInTouchSen;
        Vector3 v = lf.body()->velocity();
        // Impulse (k/|k| + (0, lift, 0)) · strength on a ball of mass 1.
        EXPECT_NEAR(v.z, c.strength, 0.05f) << c.lengthInTouchSen;
        EXPECT_NEAR(v.y, c.lift * c.strength, 0.05f) << c.lengthInTouchSen;
        EXPECT_NEAR(v.x, 0, 0.05f) << c.lengthInTouchSen;
    }
}

TEST_F(BallControlTest, AKickFliesAsSoonAsTheBallLeavesThePitch) {
    GameTools::SetTouchSen(35);
    LogCapture log;
    Flick({0, 80});
    lf.fx.game.Frames(2);  // at least one physics step
    EXPECT_EQ(lf.ball()->ballState, BallState::Fly);
    EXPECT_FALSE(lf.ball()->IsWaitFly);
    EXPECT_FALSE(lf.ball()->isCollPanl);
    EXPECT_THAT(log.texts(), Contains(HasSubstr("离开碰撞结束")));
    EXPECT_GT(lf.body()->velocity().z, 40.0f);
}

TEST_F(BallControlTest, OnThePitchTheWaitToFlyEndsAfterSixFrames) {
    LogCapture log;
    lf.ball()->IsWaitFly = true;
    lf.fx.game.Frames(5);
    EXPECT_TRUE(lf.ball()->IsWaitFly);
    EXPECT_EQ(lf.ball()->waitflyTndex(), 5);
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("计时结束"))));
    lf.fx.game.Frames(1);
    EXPECT_FALSE(lf.ball()->IsWaitFly);
    EXPECT_EQ(lf.ball()->waitflyTndex(), 0);
    EXPECT_EQ(lf.ball()->ballState, BallState::Fly);
    EXPECT_THAT(log.texts(), Contains(HasSubstr("计时结束")).Times(1));
    // Still touching the pitch: the next physics step makes it Active again.
    lf.fx.game.Frames(2);
    EXPECT_EQ(lf.ball()->ballState, BallState::Active);
}

TEST_F(BallControlTest, TenPixelsOfSwipeCountAsNoSwipe) {
    struct Case { Vector2 swipe; bool steers; } cases[] = {
        {{0, 10}, false},
        {{6, 8}, false},      // length exactly 10 too
        {{0, 11}, true},
    };
    for (const Case& c : cases) {
        Hold(c.swipe);
        lf.body()->set_velocity({5, 0, 0});
        lf.ball()->OperationManage();
        float vx = lf.body()->velocity().x;
        if (c.steers) EXPECT_LT(std::abs(vx), 0.5f) << "boxed by a swipe straight up: " << c.swipe.y;
        else EXPECT_FLOAT_EQ(vx, 5.0f) << "only the MoveSpeed cap: " << c.swipe.x << "," << c.swipe.y;
    }
}

TEST_F(BallControlTest, AccumulatedSwipeSaturatesPerAxisAndRestartsWithANewTouch) {
    lf.Touch(true, kFinger);
    struct Step { Vector2 move; Vector2 total; } steps[] = {
        {{60, 0}, {60, 0}},
        {{60, -150}, {100, -100}},
        {{-30, 20}, {70, -80}},
        {{500, 500}, {100, 100}},
    };
    Vector2 at = kFinger;
    for (const Step& s : steps) {
        at = at + s.move;
        lf.Touch(true, at);
        EXPECT_EQ(lf.ball()->swipeDeltaPos(), s.total);
    }
    lf.Touch(true, at);  // held still: stationary keeps it
    EXPECT_EQ(lf.ball()->swipeDeltaPos(), (Vector2{100, 100}));
    lf.Touch(false, at);
    lf.Touch(true, at);
    EXPECT_EQ(lf.ball()->swipeDeltaPos(), Vector2::zero());
}

TEST_F(BallControlTest, GroundSteeringBoxesTheVelocityPerAxis) {
    struct Case { Vector2 swipe; Vector3 before; Vector3 after; } cases[] = {
        // Straight up the screen: almost no sideways speed is allowed.
        {{0, 100}, {8, 0, 30}, {0, 0, 17}},
        // 60/80: the box is (0.6, 0.8) · MoveSpeed.
        {{60, 80}, {30, 0, -30}, {10.2f, 0, -13.6f}},
        {{60, 80}, {-4, 0, 5}, {-4, 0, 5}},
    };
    for (const Case& c : cases) {
        Hold(c.swipe);
        lf.body()->set_velocity(c.before);
        lf.ball()->OperationManage();
        Vector3 v = lf.body()->velocity();
        EXPECT_NEAR(v.x, c.after.x, 1e-3f) << c.swipe.x << "," << c.swipe.y;
        EXPECT_NEAR(v.z, c.after.z, 1e-3f) << c.swipe.x << "," << c.swipe.y;
    }
}

TEST_F(BallControlTest, OffThePitchARollingBallIsNeitherSteeredNorCapped) {
    Hold({0, 100});
    lf.ball()->isCollPanl = false;
    lf.body()->set_velocity({40, 0, 40});
    lf.ball()->OperationManage();
    EXPECT_FLOAT_EQ(lf.body()->velocity().x, 40);
    EXPECT_FLOAT_EQ(lf.body()->velocity().z, 40);
}

TEST_F(BallControlTest, RisingSpeedIsCappedAtMaxUpButFallingIsNot) {
    Release();
    lf.Touch(true, kFinger);
    lf.body()->set_velocity({0, 50, 0});
    lf.ball()->OperationManage();
    EXPECT_FLOAT_EQ(lf.body()->velocity().y, 11.0f);
    lf.body()->set_velocity({0, -500, 0});
    lf.ball()->OperationManage();
    EXPECT_FLOAT_EQ(lf.body()->velocity().y, -500.0f);
}

TEST(FlyForceTest, SteeringStandsAtRightAnglesToTheTravel) {
    GameFixture fx;
    auto* ball = fx.game.scene().CreateGameObject("b")->AddComponent<PlayerScript>();
    // Exactly perpendicular: unchanged.
    Vector3 f{1, 0, 0};
    EXPECT_EQ(ball->GetFlyForce({0, 0, 3}, f), f);
    // Along the travel (0°): turned by -90°, to the left seen from above.
    Vector3 along = ball->GetFlyForce({0, 0, 3}, {0, 0, 2});
    EXPECT_NEAR(along.x, -2, 1e-5f);
    EXPECT_NEAR(along.z, 0, 1e-5f);
    // Slightly right of the travel: pure right, same length, no braking.
    Vector3 right = ball->GetFlyForce({0, 5, 3}, Vector3(1, 0, 1).normalized() * 4);
    EXPECT_NEAR(right.x, 4, 1e-4f);
    EXPECT_NEAR(right.z, 0, 1e-4f);
    // Backward-left: the left perpendicular.
    Vector3 backLeft = ball->GetFlyForce({0, 0, 1}, {-1, 0, -1});
    EXPECT_NEAR(backLeft.x, -std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(backLeft.z, 0, 1e-4f);
}
