// The follow camera: its target position and the pitch it holds in play.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"
#include "level/CameraSp.h"
#include "platform/Mathf.h"

using namespace orvo;

TEST(CameraSpTest, RotateRoundStandsBackFromTheGoalAndUp) {
    GameFixture fx;
    auto* cam = fx.game.scene().CreateGameObject("cam")->AddComponent<CameraSp>();
    struct Case { Vector3 ball, goal, camera; } cases[] = {
        {{0, 0, 0}, {0, 0, 60}, {0, 15, -30}},
        {{10, 0, 0}, {10, 0, -5}, {10, 15, 30}},
        // Straight above, or exactly at, the goal: straight above the ball.
        {{0, 10, 0}, {0, 0, 0}, {0, 25, 0}},
        {{4, 0, 4}, {4, 0, 4}, {4, 15, 4}},
        // Higher than the goal: the horizontal part shrinks, unrenormalised.
        {{0, 30, 40}, {0, 0, 80}, {0, 45, 40 - 30 * 0.8f}},
    };
    for (const Case& c : cases) {
        Vector3 p = cam->RotateRound(c.ball, c.goal);
        EXPECT_NEAR(p.x, c.camera.x, 1e-4f);
        EXPECT_NEAR(p.y, c.camera.y, 1e-4f);
        EXPECT_NEAR(p.z, c.camera.z, 1e-4f);
    }
}

TEST(CameraSpTest, PlacementLooksAtTheBallAndCapturesThePitch) {
    LevelFixture lf;
    lf.Place(1);
    CameraSp* cam = lf.level()->_CameraSp.get();
    ASSERT_NE(cam, nullptr);
    Vector3 ball = lf.ball()->transform()->position();
    Vector3 goal = lf.level()->GoalTrm->position();
    EXPECT_NEAR((cam->transform()->position() - cam->RotateRound(ball, goal)).magnitude(), 0, 1e-4f);
    Vector3 toBall = (ball - cam->transform()->position()).normalized();
    EXPECT_NEAR(Vector3::Dot(cam->transform()->forward(), toBall), 1.0f, 1e-5f);
    // The ball sits 1 above its marker, so the camera is a little nearer than 30.
    Vector3 d = cam->transform()->position() - ball;
    EXPECT_NEAR(cam->rotaX, std::atan2(d.y, std::hypot(d.x, d.z)) * Mathf::Rad2Deg, 1e-3f);
    EXPECT_NEAR(cam->rotaX, std::atan2(15.0f, 30.0f) * Mathf::Rad2Deg, 0.01f);
}

TEST(CameraSpTest, InPlayTheHeadingFollowsWhileThePitchIsHeld) {
    LevelFixture lf;
    GameTools::SetCameraMove(1.0f);  // snap to the target every frame
    lf.Play(1);
    CameraSp* cam = lf.level()->_CameraSp.get();
    float pitch = cam->rotaX;
    // Lift the ball high and to the side; the camera rises with it but
    // keeps its pitch.
    lf.body()->set_isKinematic(true);
    lf.ball()->transform()->set_position({6, 12, 10});
    lf.fx.game.Frames(3);
    Vector3 ball = lf.ball()->transform()->position();
    Vector3 expected = cam->RotateRound(ball, lf.level()->GoalTrm->position());
    EXPECT_NEAR((cam->transform()->position() - expected).magnitude(), 0, 1e-3f);
    EXPECT_NEAR(CameraSp::Pitch(cam->transform()->forward()), pitch, 1e-3f);
    Vector3 toBall = ball - cam->transform()->position();
    EXPECT_NEAR(CameraSp::Heading(cam->transform()->forward()), CameraSp::Heading(toBall), 0.5f)
        << "CameraRota 0.82 closes most of the heading every frame";
}
