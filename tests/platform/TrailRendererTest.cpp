// Trails sample headless: these run without any GL.
#include "platform/TrailRenderer.h"

#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace orvo {
namespace {

// Every test here drives one moving object for a counted number of frames and then reads the point
// list back. With a lifetime of 0.5 s and a minimum step of 0.05, the expected counts below follow
// from the frame count and the step size alone.
class TrailRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        obj_ = game_.scene().CreateGameObject("Runner");
        trail_ = obj_->AddComponent<TrailRenderer>();
        trail_->time = 0.5f;
        trail_->minVertexDistance = 0.05f;
    }
    // One frame after moving the object by `step` along x.
    void Move(int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            // The move comes before the frame, so the sample taken in that frame already sees the
            // new position. The newest-point checks rely on this order.
            obj_->transform()->set_position(obj_->transform()->position() + Vector3(step, 0, 0));
            game_.Frames(1);
        }
    }

    TestEngine game_;
    GameObject* obj_ = nullptr;
    TrailRenderer* trail_ = nullptr;
};

TEST_F(TrailRendererTest, KeepsOnlyPointsYoungerThanItsTime) {
    Move(90, 0.1f);  // 1.5 s of steady motion
    // One point per frame, and only the last half second of them.
    EXPECT_GE(trail_->positionCount(), 29);
    // Half a second at 60 frames per second is 30 points, with one either side for rounding at the
    // age limit.
    EXPECT_LE(trail_->positionCount(), 31);
    for (const TrailPoint& p : trail_->points()) EXPECT_LE(trail_->AgeOf(p), trail_->time + 1e-4f);
    EXPECT_FLOAT_EQ(trail_->points().back().position.x, obj_->transform()->position().x);
    EXPECT_FLOAT_EQ(trail_->points().back().time, Time::time());
}

TEST_F(TrailRendererTest, AddsPointsOnlyWhenMovedFarEnough) {
    Move(30, 0.0f);
    EXPECT_EQ(trail_->positionCount(), 1);
    // Steps of 0.02 pass 0.05 on every third frame, so ten frames add about three points to the
    // one left from standing still.
    Move(10, 0.02f);  // 0.2 in total, a point every 0.06
    EXPECT_GE(trail_->positionCount(), 3);
    EXPECT_LE(trail_->positionCount(), 5);
}

TEST_F(TrailRendererTest, StopsEmittingThenFadesOutCompletely) {
    Move(20, 0.1f);
    int before = trail_->positionCount();
    trail_->emitting = false;
    Move(1, 0.1f);
    EXPECT_LE(trail_->positionCount(), before);
    // 31 frames last just over 0.5 s, so even the youngest point has expired although the object
    // keeps moving.
    Move(31, 0.1f);
    EXPECT_EQ(trail_->positionCount(), 0);
    trail_->emitting = true;
    Move(2, 0.1f);
    EXPECT_EQ(trail_->positionCount(), 2);
}

TEST_F(TrailRendererTest, InactiveObjectDoesNotSampleAndComesBackWithoutItsOldRibbon) {
    Move(20, 0.1f);
    obj_->SetActive(false);
    Vector3 away(50, 0, 0);
    obj_->transform()->set_position(away);
    game_.Frames(60);
    obj_->SetActive(true);
    game_.Frames(1);
    ASSERT_EQ(trail_->positionCount(), 1);
    EXPECT_EQ(trail_->points().front().position, away);
}

TEST_F(TrailRendererTest, ClearForgetsEveryPoint) {
    Move(10, 0.1f);
    ASSERT_GT(trail_->positionCount(), 0);
    trail_->Clear();
    EXPECT_EQ(trail_->positionCount(), 0);
    EXPECT_FALSE(trail_->hasHead());
}

}  // namespace
}  // namespace orvo
