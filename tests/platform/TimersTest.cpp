// Delayed calls, routines and tweens on a fixed 1/60 s frame time.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "TestEngine.h"
#include "platform/Behaviour.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/Tween.h"

using namespace orvo;

namespace {
// Routines that write down what ran and on which frame, so that a test can compare order and
// timing afterwards.
struct Host : Behaviour {
    std::vector<std::string> log;
    std::vector<long> frames;

    // log gets three entries and frames only two, since the part before the first co_await runs at
    // once and records no frame.
    Routine Steps() {
        log.push_back("start");
        co_await NextFrame{};
        frames.push_back(Time::frameCount());
        log.push_back("frame");
        co_await WaitForSeconds{0.5f};
        frames.push_back(Time::frameCount());
        log.push_back("half");
    }
    Routine Inner() {
        co_await WaitForSeconds{0.1f};
        log.push_back("inner");
    }
    // Awaiting another routine holds this one back until Inner has run to its end, so inner is
    // logged before outer.
    Routine Outer() {
        co_await Inner();
        log.push_back("outer");
    }
    Routine Forever() {
        for (;;) {
            // Counted before the suspension, so the call that starts the routine counts as one
            // tick too.
            ++ticks;
            co_await NextFrame{};
        }
    }
    int ticks = 0;
};
}  // namespace

class TimersTest : public ::testing::Test {
protected:
    Host* MakeHost() { return game.scene().CreateGameObject("Host")->AddComponent<Host>(); }
    TestEngine game;
};

TEST_F(TimersTest, DelayedCallRunsOnceAtItsTime) {
    Host* h = MakeHost();
    int calls = 0;
    // The name is just the key for IsInvoking and CancelInvoke; the function passed in is what
    // runs.
    h->Invoke("WiatOpen", 1.5f, [&] { ++calls; });
    EXPECT_TRUE(h->IsInvoking("WiatOpen"));
    game.Frames(89);  // 1.4833 s
    EXPECT_EQ(calls, 0);
    game.Frames(1);  // 1.5 s
    EXPECT_EQ(calls, 1);
    game.Frames(100);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h->IsInvoking("WiatOpen"));
}

TEST_F(TimersTest, CancelInvokeByNameAndAll) {
    Host* h = MakeHost();
    int a = 0, b = 0;
    h->Invoke("A", 0.1f, [&] { ++a; });
    h->Invoke("B", 0.1f, [&] { ++b; });
    h->CancelInvoke("A");
    game.Frames(10);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    h->Invoke("A", 0.1f, [&] { ++a; });
    h->Invoke("B", 0.1f, [&] { ++b; });
    // Without a name both waiting calls are dropped, so the total stays at the 1 that B added in
    // the first half.
    h->CancelInvoke();
    game.Frames(10);
    EXPECT_EQ(a + b, 1);
}

TEST_F(TimersTest, DelayedCallsSurviveDeactivationButNotDestruction) {
    Host* h = MakeHost();
    int calls = 0;
    h->Invoke("X", 0.1f, [&] { ++calls; });
    h->gameObject()->SetActive(false);
    game.Frames(10);
    EXPECT_EQ(calls, 1);
    h->gameObject()->SetActive(true);
    h->Invoke("X", 0.1f, [&] { ++calls; });
    // Destroying the object drops the waiting call with it. h belongs to that object and is not
    // used after this.
    Object::Destroy(h->gameObject());
    game.Frames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimersTest, RoutineResumesNextFrameAndAfterSeconds) {
    Host* h = MakeHost();
    game.Frames(1);
    long startFrame = Time::frameCount();
    h->StartCoroutine("Steps", h->Steps());
    // Checked before another frame runs, so start can only have come from StartCoroutine itself.
    EXPECT_EQ(h->log, (std::vector<std::string>{"start"})) << "runs to its first suspension at once";
    game.Frames(1);
    ASSERT_EQ(h->frames.size(), 1u);
    EXPECT_EQ(h->frames[0], startFrame + 1);
    game.Frames(29);  // 0.483 s after the first resume
    EXPECT_EQ(h->log.size(), 2u);
    game.Frames(1);  // 0.5 s
    ASSERT_EQ(h->log.size(), 3u);
    // The first resume is on startFrame + 1, and 0.5 s at 60 frames a second is 30 frames more,
    // which makes 31.
    EXPECT_EQ(h->frames[1], startFrame + 31);
}

TEST_F(TimersTest, NestedRoutineReturnsToItsCaller) {
    Host* h = MakeHost();
    h->StartCoroutine("Outer", h->Outer());
    game.Frames(6);  // 0.1 s
    // Both entries are there after the sixth frame: the caller goes on in the frame in which the
    // inner routine ends, not one later.
    EXPECT_EQ(h->log, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(TimersTest, RoutinesStopByNameAndOnDeactivation) {
    Host* h = MakeHost();
    h->StartCoroutine("Forever", h->Forever());
    game.Frames(3);
    // One tick at the start and one for each of the three frames.
    EXPECT_EQ(h->ticks, 4);
    h->StopCoroutine("Forever");
    game.Frames(3);
    EXPECT_EQ(h->ticks, 4);

    h->StartCoroutine("Forever", h->Forever());
    h->gameObject()->SetActive(false);
    h->gameObject()->SetActive(true);
    game.Frames(3);
    // The restart adds one tick at once, 4 to 5. Switching the object back on does not revive the
    // routine, so three more frames add nothing.
    EXPECT_EQ(h->ticks, 5) << "deactivating the object stopped the routine for good";
    EXPECT_EQ(game.engine().routines().running(), 0u);
}

TEST_F(TimersTest, TweenEasesOutAndCompletes) {
    GameObject* o = game.scene().CreateGameObject("Panel");
    auto* rt = o->AddComponent<RectTransform>();
    auto* group = o->AddComponent<CanvasGroup>();
    int done = 0;
    Tween::AnchorPosX(rt, 600, 1.0f).OnComplete([&] { ++done; });
    Tween::Fade(group, 0, 0.5f);
    game.Frames(30);  // half time: ease-out-quad gives 0.75
    // Starting from 0, 600 × 0.75 = 450. The fade lasts 0.5 s, so it has already reached its end
    // on this frame.
    EXPECT_NEAR(rt->anchoredPosition().x, 450, 1.0);
    EXPECT_NEAR(group->alpha, 0, 1e-6);
    // This makes 59 frames, one short of the full second; the next frame completes the tween and
    // calls the function once.
    game.Frames(29);
    EXPECT_EQ(done, 0);
    game.Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 600);
    game.Frames(5);
    EXPECT_EQ(done, 1);
}

TEST_F(TimersTest, TweenDiesWithItsTarget) {
    GameObject* o = game.scene().CreateGameObject("Panel");
    auto* rt = o->AddComponent<RectTransform>();
    bool done = false;
    Tween::Scale(o->transform(), 2.0f, 0.5f).OnComplete([&] { done = true; });
    Tween::AnchorPosY(rt, 100, 0.5f);
    game.Frames(5);
    // Five frames in, both tweens are still under way. They are removed without their completion
    // being called, whether they hold the Transform or the RectTransform.
    Object::Destroy(o);
    game.Frames(60);
    EXPECT_FALSE(done);
    EXPECT_EQ(game.engine().tweens().size(), 0u);
}

TEST_F(TimersTest, DispatcherRunsPostedWorkOnTheMainThreadOncePerFrame) {
    int runs = 0;
    std::thread worker([&] { game.engine().dispatcher().Post([&] { ++runs; }); });
    // After the join the work has certainly been posted, so a count of 0 shows that Post only
    // queues it. The count then changes on this thread during Frames, and needs no lock.
    worker.join();
    EXPECT_EQ(runs, 0);
    game.Frames(1);
    EXPECT_EQ(runs, 1);
}
