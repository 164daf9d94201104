// Character animation: clip sampling, the state machine with its triggers
// and cross-fades, enabling and disabling, bodies that follow the bones, and
// the content faults of controllers and clips.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "TestEngine.h"
#include "platform/AnimationClip.h"
#include "platform/Animator.h"
#include "platform/AnimatorController.h"
#include "platform/ComponentReader.h"
#include "platform/ContentError.h"
#include "platform/GameObject.h"
#include "platform/LogCapture.h"
#include "platform/Physics.h"
#include "platform/RecordReader.h"
#include "platform/Transform.h"

using ::testing::Contains;
using ::testing::HasSubstr;

using namespace orvo;

namespace {

AnimationClip ClipOf(const std::string& json) {
    nlohmann::json j = nlohmann::json::parse(json);
    return AnimationClip::Parse(RecordReader(j, "clip.json"), "clip");
}

// The rotation of the clip's first curve, as degrees about +x.
float PitchAt(const AnimationClip& clip, float seconds) {
    Quaternion q = clip.SampleRotation(clip.curves().front(), clip.WrapTime(seconds));
    // Quaternion::Angle has no sign, so the sign is taken from q.x. This suits only rotations
    // about the x axis, which is all that the clips here use.
    float angle = Quaternion::Angle(q, Quaternion::identity());
    return q.x < 0 ? -angle : angle;
}

// Gives the size of the rotation without a sign and whatever its axis, so -45° reads as 45 too.
float PitchOf(const Transform* t) { return Quaternion::Angle(t->localRotation(), Quaternion::identity()); }

// Animations/Test/Controller on Prefabs/Test/Animated: states Rest (the arm
// tips to 90° over 1 s and holds), Swing (loops the arm 0 → 60 → 0 and the
// hand forward at twice the clip's speed) and Jump (lifts the hand by 2).
class AnimatedFixture {
public:
    AnimatedFixture() {
        // The search root must be known before Instantiate looks for the prefab.
        Resources::AddSearchRoot(std::string(ORVO_SOURCE_DIR) + "/tests/content");
        root = Resources::Instantiate("Prefabs/Test/Animated");
        animator = root->GetComponent<Animator>();
        arm = root->transform()->Find("Arm");
        hand = root->transform()->Find("Arm/Hand");
    }
    void Frames(int n) { game.Frames(n); }

    TestEngine game;
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    Transform* arm = nullptr;
    Transform* hand = nullptr;
};

}  // namespace

TEST(AnimationClipTest, SamplesBetweenKeysWrapsLoopsAndHoldsTheEnd) {
    // There is no key at the end of this clip. From 0.5 s to 1 s it turns back from 60 to the
    // first key's 0, which gives 30 at 0.75 s; 1.25 s wraps to 0.25 s and gives 30 as well.
    AnimationClip loop = ClipOf(R"({"length": 1, "loop": true, "bones": {"A": {"rotation": [[0, 0, 0, 0], [0.5, 60, 0, 0]]}}})");
    // The first key comes at 0.25 s, so 0.625 s is (0.625 - 0.25) / 0.75, half of the way, hence
    // 45. A time of 3 s lies past the end and holds 90.
    AnimationClip once = ClipOf(R"({"length": 1, "bones": {"A": {"rotation": [[0.25, 0, 0, 0], [1, 90, 0, 0]]}}})");
    // The second key has five numbers, a time and a quaternion, while the first has a time and
    // three angles. Both mean no rotation, so the sample between them must be 0.
    AnimationClip smooth = ClipOf(
        R"({"length": 1, "interpolation": "smooth", "bones": {"A": {"rotation": [[0, 0, 0, 0], [1, 0, 0, 0, 1]]}}})");
    struct Case {
        const AnimationClip* clip;
        float seconds;
        float degrees;
    };
    const Case cases[] = {
        {&loop, 0.25f, 30},  {&loop, 0.5f, 60},   {&loop, 0.75f, 30},  // back to the first key at the end
        {&loop, 1.25f, 30},  {&loop, 0.0f, 0},    {&once, 0.0f, 0},    // before the first key: held
        {&once, 0.625f, 45}, {&once, 3.0f, 90},   {&smooth, 0.5f, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(PitchAt(*c.clip, c.seconds), c.degrees, 0.01f) << c.seconds;

    // The height goes from 0 to 4. At a quarter of the time, 3 · 0.0625 - 2 · 0.015625 = 0.15625
    // of the way gives 0.625, where linear blending would give 1.
    AnimationClip moves = ClipOf(
        R"({"length": 1, "interpolation": "smooth", "bones": {"A": {"position": [[0, 0, 0, 0], [1, 0, 4, 0]]}}})");
    // Smooth: 3f² − 2f³ of the way at f = 0.25.
    EXPECT_NEAR(moves.SamplePosition(moves.curves().front(), 0.25f).y, 4 * 0.15625f, 1e-5f);
    EXPECT_EQ(moves.SampleRotation(moves.curves().front(), 0.5f), Quaternion::identity()) << "no rotation keys";
}

TEST(AnimatorTest, PlaysTheDefaultStateAndLeavesUnkeyedBonesAtRest) {
    AnimatedFixture f;
    EXPECT_EQ(f.animator->currentStateName(), "Rest");
    // Put out of place on purpose: the animator has to bring back a bone that the current state
    // does not key.
    f.hand->set_localPosition(Vector3(5, 5, 5));
    // Reading the world position first makes any cached pose stale, so the checks below fail if
    // animating the arm does not refresh its child.
    Vector3 cached = f.hand->position();  // world poses cached before the animation runs
    f.Frames(30);
    EXPECT_NEAR(PitchOf(f.arm), 45.0f, 0.1f);
    // Below an animated bone the world pose follows the new local pose.
    Vector3 expected = f.root->transform()->TransformPoint(f.arm->localPosition() + f.arm->localRotation() * f.hand->localPosition());
    EXPECT_LT((f.hand->position() - expected).magnitude(), 1e-4f);
    EXPECT_GT((f.hand->position() - cached).magnitude(), 0.1f);
    EXPECT_EQ(f.hand->localPosition(), Vector3(0, -1, 0)) << "Rest does not key the hand";
    EXPECT_EQ(f.arm->localPosition(), Vector3(0, 2, 0));
}

// Characters share their clips; each one's pose follows its own time in the
// clip, and two at the same time stand exactly alike.
TEST(AnimatorTest, CharactersOfOneClipTakeThePoseOfTheirOwnTime) {
    AnimatedFixture f;
    GameObject* other = Resources::Instantiate("Prefabs/Test/Animated");
    Animator* otherAnimator = other->GetComponent<Animator>();
    Transform* otherArm = other->transform()->Find("Arm");
    // Each call moves one animator on by the given time: 0.5 s puts this arm at 45°, and 0.25 s
    // puts the other at 22.5°.
    f.animator->Evaluate(0.5f);
    otherAnimator->Evaluate(0.25f);
    EXPECT_NEAR(PitchOf(f.arm), 45.0f, 0.1f);
    EXPECT_NEAR(PitchOf(otherArm), 22.5f, 0.1f);
    // No time passes for this one, while the other catches up to 0.5 s. The rotations are then
    // compared exactly, not within a tolerance.
    f.animator->Evaluate(0.0f);
    otherAnimator->Evaluate(0.25f);
    EXPECT_EQ(otherArm->localRotation(), f.arm->localRotation());
    // Only this animator moves on, to 0.75 s and 67.5°. The other must stay at 45°, although both
    // sample the same clip.
    f.animator->Evaluate(0.25f);
    EXPECT_NEAR(PitchOf(f.arm), 67.5f, 0.1f);
    EXPECT_NEAR(PitchOf(otherArm), 45.0f, 0.1f);
}

TEST(AnimatorTest, TriggersFireTheirTransitionOnceAndWaitForAStateTheyLeaveFrom) {
    AnimatedFixture f;
    f.animator->SetTrigger("Jump");  // Rest has no transition on it
    f.Frames(3);
    EXPECT_EQ(f.animator->currentStateName(), "Rest");
    EXPECT_TRUE(f.animator->IsTriggerSet("Jump"));
    // A trigger that finds no transition stays set, so it is cleared here to keep it out of the
    // steps that follow.
    f.animator->ResetTrigger("Jump");
    EXPECT_FALSE(f.animator->IsTriggerSet("Jump"));

    f.animator->SetTrigger("Go");
    f.Frames(1);
    EXPECT_EQ(f.animator->currentStateName(), "Swing");
    EXPECT_TRUE(f.animator->IsInTransition());
    EXPECT_FALSE(f.animator->IsTriggerSet("Go")) << "used up";
    // Half a second, enough for the cross-fade into Swing to finish.
    f.Frames(30);
    EXPECT_FALSE(f.animator->IsInTransition());

    // This transition has no fade, so one frame both changes the state and leaves no transition
    // running.
    f.animator->SetTrigger("Stop");  // from any state, at once
    f.Frames(1);
    EXPECT_EQ(f.animator->currentStateName(), "Rest");
    EXPECT_FALSE(f.animator->IsInTransition());

    LogCapture log;
    f.animator->SetTrigger("Fly");
    EXPECT_THAT(log.texts(), Contains(HasSubstr("no trigger \"Fly\"")));
    EXPECT_FALSE(f.animator->Play("Fly"));
    EXPECT_EQ(f.animator->currentStateName(), "Rest");
}

TEST(AnimatorTest, ACrossFadeBlendsBothPosesByItsElapsedShare) {
    AnimatedFixture f;
    // 70 frames are about 1.17 s, past the clip's one second, so the arm stands still at its end
    // pose when the fade begins.
    f.Frames(70);  // Rest holds the arm at 90°
    ASSERT_NEAR(PitchOf(f.arm), 90.0f, 0.01f);
    ASSERT_TRUE(f.animator->CrossFade("Jump", 0.2f));  // Jump keeps the arm at rest
    // 6 frames are 0.1 s, half of the fade, so the arm is at 90 · (1 - 0.5) = 45°. Jump itself is
    // a fifth of the way through its lift, and 3 · 0.2² - 2 · 0.2³ = 0.104; half of that share of
    // 2 lifts the hand from -1 to -0.896.
    f.Frames(6);
    EXPECT_NEAR(PitchOf(f.arm), 45.0f, 0.5f) << "half way through the fade";
    // The hand: half of Jump's lift at 0.1 s (smooth: 0.104 of 2).
    EXPECT_NEAR(f.hand->localPosition().y, -1.0f + 0.5f * 2.0f * 0.104f, 0.01f);
    f.Frames(6);
    EXPECT_FALSE(f.animator->IsInTransition());
    EXPECT_NEAR(PitchOf(f.arm), 0.0f, 0.01f);
}

TEST(AnimatorTest, DisabledItLeavesTheBonesAloneAndReEnabledItPosesThemAtOnce) {
    AnimatedFixture f;
    f.Frames(10);
    // No frame runs between setting the trigger and disabling, so it is still pending when the
    // animator goes off.
    f.animator->SetTrigger("Go");
    f.animator->set_enabled(false);
    Quaternion moved = Quaternion::Euler(0, 0, 33);
    // A turn about z, which none of the arm's states would produce, so any write by the animator
    // would show.
    f.arm->set_localRotation(moved);
    f.Frames(10);
    EXPECT_EQ(f.arm->localRotation(), moved);

    EXPECT_TRUE(f.animator->Play("Swing"));  // while disabled
    // The arm is still at the 33° set by hand. It reads 0 below only if enabling applies the start
    // of Swing at once.
    f.animator->set_enabled(true);
    EXPECT_EQ(f.animator->currentStateName(), "Swing");
    EXPECT_NEAR(PitchOf(f.arm), 0.0f, 0.01f) << "posed on enabling, before any frame";
    EXPECT_FALSE(f.animator->IsTriggerSet("Go")) << "dropped when disabled";
}

TEST(AnimatorTest, AKinematicBodyOnABoneFollowsItsPose) {
    AnimatedFixture f;
    f.animator->Play("Jump");  // the hand rises from y = 1 to 3
    // 40 frames are about 0.67 s, long enough for the lift to end.
    f.Frames(40);
    RaycastHit hit;
    // The ray asks the physics world, not the transform, so it shows that the body itself moved.
    // The hand ends at 3 and its box reaches 0.25 above that.
    ASSERT_TRUE(Physics::Raycast(Ray{Vector3(0, 10, 0), Vector3::down()}, 20.0f, hit));
    EXPECT_NEAR(hit.point.y, 3.25f, 0.01f) << "the top of the hand's box";
}

TEST(AnimatorTest, FaultyControllersAndClipsNameTheirFileAndPath) {
    TestEngine game;
    Resources::AddSearchRoot(std::string(ORVO_SOURCE_DIR) + "/tests/content");
    struct Case {
        bool controller;
        const char* json;
        const char* fault;
    };
    // Each expected text starts with the path to the faulty value, counted from 0: in the first
    // case "rotation/1/0" is the time of the second key, 0.2, which comes after 0.5.
    const Case cases[] = {
        {false, R"({"length": 1, "bones": {"A": {"rotation": [[0.5, 0, 0, 0], [0.2, 1, 0, 0]]}}})",
         "/bones/A/rotation/1/0: key times must rise"},
        {false, R"({"length": 1, "bones": {"A": {"position": [[2, 0, 0, 0]]}}})", "/bones/A/position/0/0: the key time"},
        {false, R"({"length": 1, "bones": {"A": {"rotation": [[0, 1, 2]]}}})", "/bones/A/rotation/0: expected [time"},
        {false, R"({"length": 0, "bones": {}})", "/length: the length must be positive"},
        {false, R"({"length": 1, "bones": {"A": {}}})", "/bones/A: a bone needs"},
        {true, R"({"states": [{"name": "A", "clip": "Animations/Test/Hold"}],
                   "transitions": [{"from": "A", "to": "B", "trigger": "T"}], "triggers": ["T"]})",
         "/transitions/0/to: no state \"B\""},
        {true, R"({"states": [{"name": "A", "clip": "Animations/Test/Hold"}],
                   "transitions": [{"from": "Any", "to": "A", "trigger": "T"}]})",
         "/transitions/0/trigger: \"T\" is not in \"triggers\""},
        {true, R"({"states": [{"name": "A", "clip": "Animations/Nope"}]})", "/states/0/clip: no clip \"Animations/Nope\""},
        {true, R"({"states": [{"name": "A", "clip": "Animations/Test/Hold"}], "defaultState": "B"})",
         "/defaultState: no state \"B\""},
        {true, R"({"states": []})", "/states: expected a non-empty array"},
        {true, R"({"states": [{"name": "A", "clip": "Animations/Test/Hold"}], "triggers": ["T", "Run", "U", "Run"]})",
         "/triggers/3: the trigger \"Run\" is listed twice"},
        {true, R"({"states": [{"name": "A", "clip": "Animations/Test/Hold"}, {"name": "B", "clip": "Animations/Test/Hold"},
                              {"name": "A", "clip": "Animations/Test/Hold"}]})",
         "/states/2/name: the state \"A\" is defined twice"},
    };
    for (const Case& c : cases) {
        nlohmann::json j = nlohmann::json::parse(c.json);
        RecordReader r(j, "bad.json");
        try {
            if (c.controller) AnimatorController::Parse(r, "bad");
            else AnimationClip::Parse(r, "bad");
            // Reached only when the parser accepted the record. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ContentError& e) {
            EXPECT_THAT(std::string(e.what()), HasSubstr(std::string("bad.json: ") + c.fault))
                << e.what();
        }
    }

    // An Animator record that names no controller must be refused on loading.
    nlohmann::json noController = nlohmann::json::parse(R"({"type": "Animator"})");
    Animator a;
    EXPECT_THROW(a.Load(ComponentReader(RecordReader(noController, "t.json"), nullptr)), ContentError);
}
