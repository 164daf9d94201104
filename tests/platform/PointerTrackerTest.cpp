/*
 * Feeds mouse, finger and window events to a PointerTracker and checks the single touch that a
 * game would read from InputState. Events are queued between frames, and each ExpectPhase or
 * ExpectNone call then advances exactly one frame, so the order and number of these calls are part
 * of what is tested. The tests cover short taps, cancellation, a second finger and competition
 * between mouse and finger.
 */
#include "platform/PointerTracker.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/InputState.h"

namespace orvo {
namespace {

class PointerTrackerTest : public ::testing::Test {
protected:
    // What the game sees in the next frame.
    std::optional<Touch> Frame() {
        // The tracker has to hand its events to the input before Sample turns them into this
        // frame's touch; in the other order the touch would lag a frame behind.
        tracker.BeginFrame(input);
        input.Sample();
        return input.touch();
    }
    void ExpectPhase(TouchPhase phase, Vector2 pos) {
        auto t = Frame();
        // The assertion leaves this helper before the optional is dereferenced below, but the
        // calling test carries on.
        ASSERT_TRUE(t.has_value()) << "no touch, expected " << TouchPhaseName(phase);
        EXPECT_EQ(t->phase, phase) << TouchPhaseName(t->phase);
        EXPECT_EQ(t->position, pos);
    }
    void ExpectNone() {
        auto t = Frame();
        // The message is only evaluated on failure, when t does hold a touch, so the dereference
        // is valid.
        EXPECT_FALSE(t.has_value()) << "unexpected " << TouchPhaseName(t->phase);
    }

    InputState input;
    PointerTracker tracker;
};

TEST_F(PointerTrackerTest, HeldMouseButtonIsTheFinger) {
    tracker.MouseMove({5, 5});  // hovering is not a touch
    ExpectNone();
    tracker.MouseDown({10, 20});
    ExpectPhase(TouchPhase::Began, {10, 20});
    tracker.MouseMove({14, 23});
    // Two moves within one frame merge into one Moved at the last position, and the delta spans
    // both: (16, 30) - (10, 20) = (6, 10).
    tracker.MouseMove({16, 30});
    ExpectPhase(TouchPhase::Moved, {16, 30});
    EXPECT_EQ(input.touch()->deltaPosition, Vector2(6, 10));
    ExpectPhase(TouchPhase::Stationary, {16, 30});
    tracker.MouseUp({16, 31});
    ExpectPhase(TouchPhase::Ended, {16, 31});
    ExpectNone();
}

TEST_F(PointerTrackerTest, TapShorterThanAFrameStillBeginsAndEnds) {
    tracker.MouseDown({100, 200});
    tracker.MouseUp({100, 200});
    tracker.FingerDown(7, {300, 400});
    tracker.FingerUp(7, {301, 401});
    // Four events arrived before the first frame, yet one phase comes out per frame, and the
    // finger's tap waits until the mouse's tap has ended.
    ExpectPhase(TouchPhase::Began, {100, 200});
    ExpectPhase(TouchPhase::Ended, {100, 200});
    ExpectPhase(TouchPhase::Began, {300, 400});
    ExpectPhase(TouchPhase::Ended, {301, 401});
    ExpectNone();
}

TEST_F(PointerTrackerTest, LeavingTheWindowOrLosingFocusCancelsUntilReleased) {
    struct Case {
        const char* name;
        bool finger;
        bool focus;
    };
    // The cases share one tracker, so each must end with its press released or the next would not
    // start with Began.
    for (Case c : {Case{"mouse leaves", false, false}, Case{"mouse, focus lost", false, true},
                   Case{"finger, focus lost", true, true}}) {
        SCOPED_TRACE(c.name);
        if (c.finger) tracker.FingerDown(1, {50, 50});
        else tracker.MouseDown({50, 50});
        ExpectPhase(TouchPhase::Began, {50, 50});
        if (c.focus) tracker.FocusLost();
        else tracker.MouseLeft();
        ExpectPhase(TouchPhase::Canceled, {50, 50});
        // The same press goes on being ignored, moves and all.
        if (c.finger) tracker.FingerMove(1, {60, 60});
        else tracker.MouseMove({60, 60});
        ExpectNone();
        if (c.finger) tracker.FingerUp(1, {60, 60});
        else tracker.MouseUp({60, 60});
        ExpectNone();
        // A new press works again.
        if (c.finger) tracker.FingerDown(2, {70, 70});
        else tracker.MouseDown({70, 70});
        ExpectPhase(TouchPhase::Began, {70, 70});
        if (c.finger) tracker.FingerUp(2, {70, 70});
        else tracker.MouseUp({70, 70});
        ExpectPhase(TouchPhase::Ended, {70, 70});
    }
}

TEST_F(PointerTrackerTest, SecondFingerFollowsTheMultiTouchSwitch) {
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
        input.multiTouchEnabled = multi;
        tracker.FingerDown(1, {10, 10});
        ExpectPhase(TouchPhase::Began, {10, 10});
        tracker.FingerDown(2, {90, 90});
        tracker.FingerMove(2, {95, 95});
        ExpectPhase(TouchPhase::Stationary, {10, 10});  // the second finger never moves the first touch
        tracker.FingerUp(1, {10, 10});
        ExpectPhase(TouchPhase::Ended, {10, 10});
        if (multi) {
            // It begins at its latest position, not at (90, 90) where it went down.
            ExpectPhase(TouchPhase::Began, {95, 95});  // the remaining finger takes over
            tracker.FingerUp(2, {95, 95});
            ExpectPhase(TouchPhase::Ended, {95, 95});
        } else {
            // With the switch off, a finger that landed second stays ignored even after the first
            // one lifts.
            ExpectNone();
            tracker.FingerUp(2, {95, 95});
            ExpectNone();
        }
    }
}

TEST_F(PointerTrackerTest, OneSourceAtATime) {
    tracker.MouseDown({10, 10});
    ExpectPhase(TouchPhase::Began, {10, 10});
    // A whole finger tap during a mouse press neither interrupts the press nor changes its
    // position.
    tracker.FingerDown(3, {200, 200});
    tracker.FingerUp(3, {200, 200});
    ExpectPhase(TouchPhase::Stationary, {10, 10});
    tracker.MouseUp({10, 10});
    ExpectPhase(TouchPhase::Ended, {10, 10});
}

}  // namespace
}  // namespace orvo
