// The bot's flights against the real ball: a kick is played through the
// touch input on a placed layout, and the landing the bot works out for it
// must be where the ball comes down.
#include <gtest/gtest.h>

#include <optional>

#include "level/LevelFixture.h"
#include "app/AutoplayFlight.h"
#include "app/AutoplayHeightField.h"
#include "level/ToolMagazine.h"

using namespace orvo;

namespace {
constexpr Vector2 kFinger{360, 300};

struct FlightCase {
    const char* what;
    Vector3 from;  // the ball's centre, at rest
    float flick;   // pixels, straight toward the goal
    float minRange, maxRange;  // where the landing must lie (z, this layout)
};

// Level 6 played with the camera still, the ball put down at rest, and the
// bot's flight model of that level.
struct BallAtRest {
    bool cameraStill = (GameTools::SetCameraMove(0.0f), true);
    LevelFixture lf;
    AutoplayHeightField heights;
    std::optional<AutoplayFlight> flight;

    // False when the ball never settled on the pitch.
    bool PlaceAt(const Vector3& at) {
        lf.Play(6);
        if (!lf.Land()) return false;
        lf.ball()->transform()->set_position(at);
        lf.body()->set_velocity(Vector3::zero());
        if (!lf.Land()) return false;
        lf.body()->set_velocity(Vector3::zero());
        heights.Build(lf.level()->PlacedLayout());
        Vector3 g = lf.level()->GoalGotoCamerV3();
        float cameraAngle = ToolMagazine::AngleSigned({g.x, 0, g.z}, Vector3::forward(), Vector3::up());
        flight.emplace(heights, AutoplayFlight::Ball{lf.body()->mass(), lf.body()->drag(), 0.5f},
                       AutoplayFlight::Finger{Vector2::zero(), cameraAngle});
        return true;
    }
};
}  // namespace

TEST(AutoplayFlightTest, AKickLandsWhereTheBotWorksItOut) {
    // Panl4 (level 6): a pitch from z -25 to 44 with a ramp rising 2 over
    // z 34..44 in its middle, a gap, and ground again from z 56.
    const FlightCase cases[] = {
        {"a short kick on flat ground", {10, 0.5f, 0}, 40.0f, 10, 25},
        {"a long kick on flat ground", {10, 0.5f, -24}, 55.0f, 10, 30},
        {"a kick that comes down on the rising ramp", {0, 0.5f, 26}, 40.0f, 34, 44},
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.what);
        BallAtRest rest;
        ASSERT_TRUE(rest.PlaceAt(c.from));
        LevelFixture& lf = rest.lf;
        const AutoplayFlight& flight = *rest.flight;
        Vector3 from = lf.ball()->transform()->position();
        Vector3 dir(0, 0, 1);
        AutoplayFlight::Landing predicted = flight.Fly(from, lf.body()->velocity() + flight.Impulse(dir, c.flick));
        ASSERT_TRUE(predicted.onGround) << "falls at z " << predicted.at.z;

        Vector2 delta = flight.ScreenFrom(dir).normalized() * c.flick;
        lf.Touch(true, kFinger);
        lf.Touch(true, kFinger + delta);
        lf.Touch(false, kFinger + delta);
        bool flew = false;
        Vector3 landed;
        for (int frame = 0; frame < 400; ++frame) {
            lf.fx.game.Frames(1);
            if (lf.ball()->ballState == BallState::Fly) flew = true;
            if (flew && lf.ball()->isCollPanl) {
                landed = lf.ball()->transform()->position();
                break;
            }
        }
        ASSERT_TRUE(flew);
        EXPECT_GE(landed.z, c.minRange);
        EXPECT_LE(landed.z, c.maxRange);
        // Within a few units: a landing zone's depth (a table of ranges
        // measured on flat ground misses a ramp's landing by ten or more).
        EXPECT_NEAR(predicted.at.z, landed.z, 3.0f) << "landed at " << landed.z;
        EXPECT_NEAR(predicted.at.x, landed.x, 0.5f);
    }
}

TEST(AutoplayFlightTest, ASwipeHeldInTheAirCurvesTheFlightAsTheBotWorksItOut) {
    // Panl4 (level 6), flat from z -25 to 34 and x -16 to 16: a kick toward
    // the goal, then in the air a swipe held to one side (the controller
    // turns it square to the travel and keeps its length).
    struct SteerCase {
        const char* what;
        Vector2 swipe;     // screen pixels, held from the top of the climb
        float minShift;    // how far sideways the landing must move at least
    };
    const SteerCase cases[] = {
        {"no swipe", {0, 0}, 0.0f},
        {"half a swipe to the right", {50, 0}, 1.0f},
        {"a full swipe to the left", {-100, 0}, 2.0f},
        {"a swipe into a corner, backwards and right", {100, -100}, 3.0f},
    };
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(c.what);
        BallAtRest rest;
        ASSERT_TRUE(rest.PlaceAt({0, 0.5f, -20}));
        LevelFixture& lf = rest.lf;
        const AutoplayFlight& flight = *rest.flight;
        Vector2 delta = flight.ScreenFrom({0, 0, 1}).normalized() * 50.0f;
        lf.Touch(true, kFinger);
        lf.Touch(true, kFinger + delta);
        lf.Touch(false, kFinger + delta);
        for (int frame = 0; frame < 60 && lf.ball()->ballState != BallState::Fly; ++frame) lf.fx.game.Frames(1);
        ASSERT_EQ(lf.ball()->ballState, BallState::Fly);
        lf.fx.game.Frames(6);  // well clear of the ground

        Vector3 from = lf.ball()->transform()->position();
        Vector3 v = lf.body()->velocity();
        Vector3 across(v.z, 0, -v.x);
        float side = Vector3::Dot(flight.WorldFrom(c.swipe), across) >= 0.0f ? 1.0f : -1.0f;
        AutoplayFlight::Landing still = flight.Coast(from, v);
        AutoplayFlight::Landing predicted = flight.Coast(from, v, side * c.swipe.magnitude() / 100.0f);
        ASSERT_TRUE(predicted.onGround);
        if (c.swipe.magnitude() > 0.0f) {
            lf.Touch(true, kFinger);
            lf.Touch(true, kFinger + c.swipe);
        }
        Vector3 landed;
        bool down = false;
        for (int frame = 0; frame < 300 && !down; ++frame) {
            lf.fx.game.Frames(1);
            down = lf.ball()->isCollPanl;
            landed = lf.ball()->transform()->position();
        }
        ASSERT_TRUE(down);
        EXPECT_NEAR(predicted.at.x, landed.x, 0.75f);
        EXPECT_NEAR(predicted.at.z, landed.z, 1.5f);
        EXPECT_GE(std::fabs(landed.x - still.at.x), c.minShift);
    }
}
