// The AI players on real levels: waking, running, tackling, the keeper's
// save test, the ball knock and the ragdoll.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GlobalCanvas.h"
#include "level/AIKit.h"
#include "level/IkRagdoll.h"
#include "level/IkRagdollColl.h"
#include "level/LevelFixture.h"
#include "platform/Animator.h"
#include "platform/Collision.h"
#include "platform/GameObject.h"
#include "platform/LogCapture.h"
#include "platform/MeshRenderer.h"
#include "platform/Physics.h"
#include "platform/Quaternion.h"
#include "platform/Rigidbody.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "screens/BootScreenUI.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

using namespace orvo;

namespace {

// Level 1 (Panl0): the keeper on the goal at (0, 0, 85), one footballer at
// (12, 0, 50), the ball on its marker at (0, 1, 0).
const Vector3 kKeeperAt(0, 0, 85);
const Vector3 kFootballerAt(12, 0, 50);

class AIPlay {
public:
    AIPlay() {
        // Start-up's boot screen would open the start screen after its
        // pulses, and that places a level of its own over the one under test.
        for (UILayer layer : {UILayer::Down, UILayer::Middle, UILayer::MiddleTop, UILayer::Top})
            if (auto* boot = GlobalCanvas::Instance()->FindUI<BootScreenUI>("BootScreenUI", layer))
                Tween::KillAll(boot->emblem()->gameObject(), false);
        lf.Play(1);
    }

    IkRagdoll* keeper() { return lf.level()->PlacedAI().at(0).get(); }
    IkRagdoll* footballer() { return lf.level()->PlacedAI().at(1).get(); }
    PlayerScript* ball() { return lf.ball(); }
    void Frames(int n) { lf.fx.game.Frames(n); }

    // The AI reads only where the ball is: a kinematic ball stays exactly there.
    void HoldBall(const Vector3& at, const Quaternion& rotation = Quaternion::identity()) {
        lf.body()->set_isKinematic(true);
        ball()->transform()->SetPositionAndRotation(at, rotation);
    }
    // A free ball at a point, moving.
    void ShootBall(const Vector3& from, const Vector3& velocity) {
        lf.body()->set_isKinematic(false);
        ball()->transform()->set_position(from);
        lf.body()->set_velocity(velocity);
    }

    // Wakes the footballer with the ball held 14 away, straight in front of it.
    void WakeFootballer() {
        HoldBall(kFootballerAt + Vector3(0, 0.5f, -14));
        Frames(1);
        ASSERT_EQ(footballer()->_AI_AimState, AI_AimState::Pursue);
    }
    // Wakes it and lets it start a tackle at a ball held 4 in front of it.
    void StartTackle() {
        WakeFootballer();
        Transform* t = footballer()->transform();
        HoldBall(t->position() + t->forward() * 4.0f + Vector3(0, 0.5f, 0));
        Frames(1);
        ASSERT_EQ(footballer()->_AI_AimState, AI_AimState::Att);
    }

    // Appends a counter to every relay's ball callbacks: it counts the relays
    // whose ball callbacks ran.
    int* CountBallCallbacks(IkRagdoll* ai) {
        for (IkRagdollColl* relay : ai->ikRagdollColls) relay->AddBallAction([this] { ++ballCallbacks; });
        return &ballCallbacks;
    }

    static bool AllKinematic(const IkRagdoll* ai, bool kinematic) {
        for (Rigidbody* rb : ai->rigidbodies)
            if (rb->isKinematic() != kinematic) return false;
        return true;
    }
    static bool RelaysEmpty(const IkRagdoll* ai) {
        for (IkRagdollColl* relay : ai->ikRagdollColls)
            if (!relay->BallAction.empty() || !relay->CollAction.empty()) return false;
        return true;
    }

    LevelFixture lf;
    int ballCallbacks = 0;
};

// A contact as a body part's relay sees it.
void TouchPart(IkRagdollColl* relay, GameObject* other) {
    Collision c;
    c.gameObject = other;
    relay->OnCollisionEnter(c);
}

float HorizontalDistance(const Vector3& a, const Vector3& b) {
    Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.z * d.z);
}

}  // namespace

TEST(IkRagdollTest, EveryPlayerIsArmedAnimatedAndFacesTheBall) {
    AIPlay p;
    ASSERT_EQ(p.lf.level()->PlacedAI().size(), 2u);
    for (IkRagdoll* ai : {p.keeper(), p.footballer()}) {
        EXPECT_GE(ai->rigidbodies.size(), 10u);
        EXPECT_EQ(ai->ikRagdollColls.size(), ai->rigidbodies.size());
        EXPECT_EQ(ai->_AIState, AIState::Aim);
        EXPECT_EQ(ai->_AI_AimState, AI_AimState::Idle);
        ASSERT_NE(ai->_Animator, nullptr);
        EXPECT_TRUE(ai->_Animator->enabled());
        EXPECT_EQ(ai->_Animator->currentStateName(), "Idle");
        EXPECT_TRUE(AIPlay::AllKinematic(ai, true));
        for (IkRagdollColl* relay : ai->ikRagdollColls) EXPECT_EQ(relay->BallAction.size(), 1u);
        for (Rigidbody* rb : ai->rigidbodies)
            EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode::ContinuousDynamic);
        Vector3 toBall = (p.ball()->transform()->position() - ai->transform()->position()).normalized();
        EXPECT_GT(Vector3::Dot(ai->transform()->forward(), toBall), 0.9999f) << "the full 3D direction";
        EXPECT_EQ(ai->Speen, 8.0f);
    }
    EXPECT_EQ(p.keeper()->_AICharacter, AICharacter::Goalie);
    EXPECT_EQ(p.keeper()->transform()->position(), kKeeperAt);
}

TEST(IkRagdollTest, WakesOnlyWhenTheBallIsCloserThan15) {
    struct Case {
        Vector3 ball;
        AI_AimState expected;
    };
    // (0, 9, -12) from the footballer is exactly 15 away.
    for (const Case& c : {Case{kFootballerAt + Vector3(0, 9, -12), AI_AimState::Idle},
                          Case{kFootballerAt + Vector3(0, 9, -11.999f), AI_AimState::Pursue}}) {
        AIPlay p;
        p.HoldBall(c.ball);
        p.Frames(1);
        EXPECT_EQ(p.footballer()->_AI_AimState, c.expected) << c.ball.z;
        EXPECT_EQ(p.keeper()->_AI_AimState, AI_AimState::Idle) << "the keeper is far away";
        p.Frames(12);
        EXPECT_EQ(p.footballer()->_Animator->currentStateName(), c.expected == AI_AimState::Pursue ? "Run" : "Idle");
    }
}

TEST(IkRagdollTest, NothingThinksOutsidePlay) {
    AIPlay p;
    p.lf.level()->EndLevel(false);
    p.HoldBall(kFootballerAt + Vector3(0, 0.5f, -3));
    p.Frames(5);
    EXPECT_EQ(p.footballer()->_AI_AimState, AI_AimState::Idle);
    EXPECT_EQ(p.footballer()->transform()->position(), kFootballerAt);
}

TEST(IkRagdollTest, AWokenFootballerRunsAtTheBallOverTheGround) {
    AIPlay p;
    p.WakeFootballer();
    // The ball far off to the side and high: the run stays on the ground.
    Vector3 target(-20, 6, 30);
    p.HoldBall(target);
    Vector3 start = p.footballer()->transform()->position();
    p.Frames(30);
    Transform* t = p.footballer()->transform();
    EXPECT_EQ(p.footballer()->_AI_AimState, AI_AimState::Pursue);
    EXPECT_FLOAT_EQ(t->position().y, 0.0f);
    EXPECT_NEAR(HorizontalDistance(t->position(), start), 8.0f * 30 / 60.0f, 1e-3f);
    Vector3 heading = Vector3(target.x - t->position().x, 0, target.z - t->position().z).normalized();
    EXPECT_GT(Vector3::Dot(t->forward(), heading), 0.9999f);
    EXPECT_NEAR(t->forward().y, 0.0f, 1e-6f);
}

TEST(IkRagdollTest, TacklesOnlyCloserThan5AndCollapsesWhenTheTimerRunsOut) {
    AIPlay p;
    p.WakeFootballer();
    IkRagdoll* ai = p.footballer();
    // (0, 3, -4) is exactly 5 away: it runs on instead.
    p.HoldBall(ai->transform()->position() + Vector3(0, 3, -4));
    Vector3 before = ai->transform()->position();
    p.Frames(1);
    EXPECT_EQ(ai->_AI_AimState, AI_AimState::Pursue);
    EXPECT_NEAR(HorizontalDistance(ai->transform()->position(), before), 8.0f / 60.0f, 1e-4f);

    p.Frames(1);  // now closer than 5
    ASSERT_EQ(ai->_AI_AimState, AI_AimState::Att);
    EXPECT_TRUE(LevelFixture::SoundPlaying("SlideTackle"));
    EXPECT_TRUE(ai->IsInvoking("OpenIK"));
    Vector3 tackledFrom = ai->transform()->position();
    Quaternion facing = ai->transform()->rotation();
    p.Frames(3);
    EXPECT_EQ(ai->_Animator->currentStateName(), "SlideTackle");

    // 0.6333333 s after the tackle began: 38 frames of 1/60 s.
    p.Frames(34);
    EXPECT_EQ(ai->_AIState, AIState::Aim) << "still sliding after 37 frames";
    p.Frames(1);
    EXPECT_EQ(ai->_AIState, AIState::Ik);
    EXPECT_FALSE(ai->_Animator->enabled());
    EXPECT_TRUE(AIPlay::AllKinematic(ai, false));
    EXPECT_TRUE(AIPlay::RelaysEmpty(ai));
    EXPECT_EQ(ai->transform()->position(), tackledFrom) << "the root stays put during the tackle";
    EXPECT_EQ(ai->transform()->rotation(), facing);
}

TEST(IkRagdollTest, ABallContactKnocksOnceAwayAndUpAndCancelsTheTackleTimer) {
    AIPlay p;
    p.StartTackle();
    IkRagdoll* ai = p.footballer();
    int* calls = p.CountBallCallbacks(ai);
    // A free ball resting where the slide arrives.
    Transform* t = ai->transform();
    p.ShootBall(t->position() + t->forward() * 3.0f + Vector3(0, 0.5f, 0), Vector3::zero());
    int frames = 0;
    while (!p.ball()->IsWaitFly && frames < 30) {
        p.Frames(1);
        ++frames;
    }
    ASSERT_TRUE(p.ball()->IsWaitFly) << "the slide reaches the ball";
    EXPECT_LT(frames, 30);
    EXPECT_EQ(ai->_AIState, AIState::Ik) << "in the frame of the contact";
    EXPECT_FALSE(ai->IsInvoking("OpenIK"));
    EXPECT_EQ(*calls, 1);
    EXPECT_TRUE(AIPlay::RelaysEmpty(ai));
    Vector3 v = p.lf.body()->velocity();
    Vector3 away = p.ball()->transform()->position() - t->position();
    EXPECT_GT(v.y, 10.0f);
    EXPECT_GT(Vector3::Dot(Vector3(v.x, 0, v.z), Vector3(away.x, 0, away.z)), 0.0f);
}

TEST(IkRagdollTest, TheBallTouchingTwoPartsInOneStepKnocksOnce) {
    AIPlay p;
    IkRagdoll* ai = p.footballer();
    int* calls = p.CountBallCallbacks(ai);
    GameObject* ball = p.ball()->gameObject();
    TouchPart(ai->ikRagdollColls.front(), ball);
    TouchPart(ai->ikRagdollColls.back(), ball);
    EXPECT_EQ(*calls, 1);
    EXPECT_EQ(ai->_AIState, AIState::Ik);
    EXPECT_TRUE(p.ball()->IsWaitFly);
}

TEST(IkRagdollTest, TheRelaysFollowTheContactRules) {
    struct Case {
        const char* tag;
        bool duringTackle;
        AIState after;
        bool knocked;
        bool relayCleared;   // the touched relay
        bool othersCleared;  // every other relay
    };
    const Case cases[] = {
        {"Plane", false, AIState::Aim, false, false, false},
        {"Plane", true, AIState::Aim, false, false, false},
        {"Player", false, AIState::Ik, true, true, true},
        {"Untagged", false, AIState::Aim, false, true, false},  // another player, the goal frame
        {"Untagged", true, AIState::Ik, false, true, true},     // a tackle ends on any contact
    };
    for (const Case& c : cases) {
        AIPlay p;
        if (c.duringTackle) p.StartTackle();
        IkRagdoll* ai = p.footballer();
        GameObject* other = p.lf.fx.game.scene().CreateGameObject("Other");
        other->set_tag(c.tag);
        if (std::string(c.tag) == "Player") other = p.ball()->gameObject();
        IkRagdollColl* touched = ai->ikRagdollColls[3];
        TouchPart(touched, other);
        SCOPED_TRACE(std::string(c.tag) + (c.duringTackle ? " during a tackle" : ""));
        EXPECT_EQ(ai->_AIState, c.after);
        EXPECT_EQ(p.ball()->IsWaitFly, c.knocked);
        EXPECT_EQ(touched->BallAction.empty() && touched->CollAction.empty(), c.relayCleared);
        EXPECT_EQ(ai->ikRagdollColls[4]->BallAction.empty(), c.othersCleared);
    }
}

TEST(IkRagdollTest, TheBallTouchingARagdollDoesNothingToTheBall) {
    AIPlay p;
    IkRagdoll* ai = p.footballer();
    ai->OpenIK();
    p.Frames(150);  // it lies on the pitch
    Vector3 chest = ai->rigidbodies[1]->position();
    p.ShootBall(chest + Vector3(-6, 1.5f, 0), Vector3(30, -4, 0));
    bool touched = false;
    for (int i = 0; i < 40; ++i) {
        Vector3 before = p.lf.body()->velocity();
        p.Frames(1);
        if ((p.lf.body()->velocity() - before).magnitude() > 5.0f) touched = true;
        ASSERT_FALSE(p.ball()->IsWaitFly) << "frame " << i;
    }
    EXPECT_TRUE(touched) << "the ball did meet the body";
}

TEST(IkRagdollTest, TheKeeperDivesAtAHighBallHeadingItsWay) {
    AIPlay p;
    IkRagdoll* keeper = p.keeper();
    LogCapture log;
    p.HoldBall(kKeeperAt + Vector3(3, 6, -11));  // heading +z, into the goal
    p.Frames(1);
    ASSERT_EQ(keeper->_AI_AimState, AI_AimState::Pursue);
    Vector3 forward = keeper->transform()->forward();
    p.Frames(1);
    ASSERT_EQ(keeper->_AI_AimState, AI_AimState::Att);
    EXPECT_EQ(keeper->_AICharacter, AICharacter::Goalie);
    EXPECT_THAT(log.texts(), Contains(HasSubstr("AI扑救转向")));
    EXPECT_GT(Vector3::Dot(keeper->transform()->forward(), (forward + Vector3::up()).normalized()), 0.9999f);
    EXPECT_TRUE(AIPlay::AllKinematic(keeper, true)) << "for one more frame";

    p.Frames(1);
    EXPECT_TRUE(AIPlay::AllKinematic(keeper, false));
    EXPECT_EQ(keeper->_AIState, AIState::Aim);
    EXPECT_TRUE(keeper->_Animator->enabled());
    EXPECT_EQ(keeper->_Animator->currentStateName(), "Save");
    Vector3 at = keeper->transform()->position();
    p.Frames(1);
    Vector3 moved = keeper->transform()->position() - at;
    EXPECT_NEAR(moved.magnitude(), 20.0f / 60.0f, 1e-4f);
    EXPECT_GT(Vector3::Dot(moved.normalized(), keeper->transform()->up()), 0.9999f);

    // Anything but the pitch ends the dive.
    TouchPart(keeper->ikRagdollColls[2], p.lf.fx.game.scene().CreateGameObject("Post"));
    EXPECT_EQ(keeper->_AIState, AIState::Ik);
    at = keeper->transform()->position();
    p.Frames(3);
    EXPECT_EQ(keeper->transform()->position(), at) << "the dive routine stopped";
}

TEST(IkRagdollTest, TheKeeperBecomesAFieldPlayerForALowBallOrABallLineAlongItsPlane) {
    struct Case {
        const char* name;
        Vector3 ball;
        Quaternion ballRotation;
        bool keeperFacesGoal;  // identity: forward exactly +z
    };
    // (0.5, 0.5, 0.5, 0.5) turns +z exactly onto +x: with the keeper facing +z
    // the line runs exactly along its plane.
    const Case cases[] = {
        {"a ball 1 above the keeper's root", kKeeperAt + Vector3(3, 1, -11), Quaternion::identity(), false},
        {"a ball line along the keeper's plane", kKeeperAt + Vector3(3, 6, -11), Quaternion(0.5f, 0.5f, 0.5f, 0.5f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AIPlay p;
        IkRagdoll* keeper = p.keeper();
        if (c.keeperFacesGoal) keeper->transform()->set_rotation(Quaternion::identity());
        LogCapture log;
        p.HoldBall(c.ball, c.ballRotation);
        p.Frames(1);
        ASSERT_EQ(keeper->_AI_AimState, AI_AimState::Pursue);
        Vector3 at = keeper->transform()->position();
        p.Frames(1);
        EXPECT_EQ(keeper->_AICharacter, AICharacter::Footballer);
        EXPECT_EQ(keeper->_AI_AimState, AI_AimState::Pursue);
        EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("AI扑救转向"))));
        EXPECT_NEAR(HorizontalDistance(keeper->transform()->position(), at), 8.0f / 60.0f, 1e-4f) << "runs out";
        // It decided for the rest of the level: a high ball later is tackled, not saved.
        p.HoldBall(keeper->transform()->position() + Vector3(0, 3, -3));
        p.Frames(1);
        EXPECT_EQ(keeper->_AI_AimState, AI_AimState::Att);
        EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("AI扑救转向"))));
    }
}

// One template dresses both roles: the keeper must not look like the
// players he stands behind, and a pooled keeper placed as a footballer
// next time takes the gloves off.
TEST(IkRagdollTest, TheKeeperWearsHisOwnKitAndGlovesAndTheOutfieldKitComesBack) {
    AIPlay p;
    auto shirt = [](IkRagdoll* ai) {
        return ai->transform()->Find("Armature/Hips/Chest/Shirt")->gameObject()->GetComponent<MeshRenderer>();
    };
    auto gloves = [](IkRagdoll* ai) {
        int shown = 0;
        for (const char* side : {"L", "R"}) {
            std::string path = std::string("Armature/Hips/Chest/UpperArm.") + side + "/LowerArm." + side + "/Glove";
            Transform* glove = ai->transform()->Find(path);
            EXPECT_NE(glove, nullptr) << path;
            if (glove && glove->gameObject()->activeInHierarchy()) ++shown;
        }
        return shown;
    };
    IkRagdoll* keeper = p.keeper();
    IkRagdoll* footballer = p.footballer();
    ASSERT_NE(keeper->GetComponent<AIKit>(), nullptr);
    EXPECT_EQ(gloves(keeper), 2);
    EXPECT_EQ(gloves(footballer), 0);
    Color keeperShirt = shirt(keeper)->color, outfieldShirt = shirt(footballer)->color;
    float apart = std::fabs(keeperShirt.r - outfieldShirt.r) + std::fabs(keeperShirt.g - outfieldShirt.g) +
                  std::fabs(keeperShirt.b - outfieldShirt.b);
    EXPECT_GT(apart, 0.5f) << "the keeper's shirt is another colour";
    EXPECT_EQ(shirt(keeper)->pattern, MeshPattern::None) << "and plain, the outfield shirt is striped";
    EXPECT_EQ(shirt(footballer)->pattern, MeshPattern::Stripes);

    // A keeper who runs out is still the keeper.
    p.HoldBall(kKeeperAt + Vector3(0, 0.5f, -14));
    p.Frames(2);
    ASSERT_EQ(keeper->_AICharacter, AICharacter::Footballer);
    EXPECT_EQ(gloves(keeper), 2);

    // The same object placed as a footballer.
    keeper->_AICharacter = AICharacter::Footballer;
    keeper->Show();
    EXPECT_EQ(gloves(keeper), 0);
    EXPECT_EQ(shirt(keeper)->color, outfieldShirt);
    EXPECT_EQ(shirt(keeper)->pattern, MeshPattern::Stripes);
}

TEST(IkRagdollTest, AReusedPlayerThatEndedInPursuePlaysIdleOnItsNextShow) {
    AIPlay p;
    p.WakeFootballer();
    p.Frames(20);
    IkRagdoll* ai = p.footballer();
    ASSERT_EQ(ai->_Animator->currentStateName(), "Run");
    p.lf.level()->EndLevel(false);
    p.lf.level()->LevelClose(false);
    if (!p.lf.level()->PlacedLayout()) p.lf.level()->LoadLevel();  // the start screen places it
    ASSERT_EQ(p.lf.level()->PlacedAI().size(), 2u);
    EXPECT_EQ(p.footballer(), ai) << "the pool hands the same player out again";
    EXPECT_EQ(ai->_AI_AimState, AI_AimState::Idle);
    EXPECT_EQ(ai->_Animator->currentStateName(), "Idle");
    EXPECT_EQ(ai->_AIState, AIState::Aim);
    EXPECT_TRUE(AIPlay::AllKinematic(ai, true));
    EXPECT_EQ(ai->transform()->position(), kFootballerAt);
    for (IkRagdollColl* relay : ai->ikRagdollColls) EXPECT_EQ(relay->BallAction.size(), 1u) << "armed once";
}

TEST(IkRagdollTest, ATackleCutShortByTheLevelEndDoesNotCollapseThePlayerInItsNextLevel) {
    AIPlay p;
    p.StartTackle();
    IkRagdoll* ai = p.footballer();
    p.lf.level()->EndLevel(false);
    p.lf.level()->LevelClose(false);
    if (!p.lf.level()->PlacedLayout()) p.lf.level()->LoadLevel();
    ASSERT_EQ(p.footballer(), ai);
    p.Frames(60);
    EXPECT_EQ(ai->_AIState, AIState::Aim);
}

TEST(IkRagdollTest, AKnockedDownFootballerHandedOutAgainComesBackStandingStillAndUntouched) {
    // Knocked down by the ball and still tumbling when the level closes, he
    // is pooled and placed again with the very bodies he had: he stands in
    // his pose, his parts at rest where his bones carry them, and nothing
    // of his fall (its motion, contacts, sleep) reaches his next level.
    AIPlay p;
    IkRagdoll* ai = p.footballer();
    Transform* root = ai->transform();
    std::vector<Vector3> pose;  // each part relative to the player, as first placed
    std::vector<const void*> bodies;
    for (Rigidbody* rb : ai->rigidbodies) {
        pose.push_back(root->InverseTransformPoint(rb->position()));
        bodies.push_back(rb->body());
    }
    p.ShootBall(root->position() + root->right() * 6.0f + Vector3(0, 3, 0), -root->right() * 30.0f);
    p.Frames(25);
    ASSERT_EQ(ai->_AIState, AIState::Ik);
    float fastest = 0;
    for (Rigidbody* rb : ai->rigidbodies) fastest = std::max(fastest, rb->velocity().magnitude());
    ASSERT_GT(fastest, 1.0f) << "still falling when the level closes";

    p.lf.level()->EndLevel(false);
    p.lf.level()->LevelClose(false);
    if (!p.lf.level()->PlacedLayout()) p.lf.level()->LoadLevel();
    ASSERT_EQ(p.footballer(), ai) << "the pool hands the same player out again";
    p.Frames(1);
    Rigidbody* head = nullptr;
    for (size_t i = 0; i < ai->rigidbodies.size(); ++i) {
        Rigidbody* rb = ai->rigidbodies[i];
        SCOPED_TRACE(rb->gameObject()->name());
        if (rb->gameObject()->name() == "Head") head = rb;
        EXPECT_EQ(static_cast<const void*>(rb->body()), bodies[i]) << "the same body came back";
        EXPECT_TRUE(rb->isKinematic());
        EXPECT_FALSE(rb->IsSleeping());
        EXPECT_LT((root->InverseTransformPoint(rb->position()) - pose[i]).magnitude(), 0.1f) << "in his pose";
        // A part whose Bullet pose stayed where it fell would jump from there.
        EXPECT_LT(rb->velocity().magnitude(), 1.0f) << "at rest";
    }
    ASSERT_NE(head, nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{head->position() + Vector3(0, 5, 0), Vector3(0, -1, 0)}, 10, hit, Physics::kAllLayers,
                                 false));
    EXPECT_EQ(hit.rigidbody(), head) << "a ray meets his head where it stands";
    p.Frames(60);
    EXPECT_EQ(ai->_AIState, AIState::Aim) << "no contact of his fall knocked him down again";
    EXPECT_TRUE(AIPlay::AllKinematic(ai, true));
}

TEST(IkRagdollTest, ARagdollSettlesOnThePitchAndSleeps) {
    AIPlay p;
    IkRagdoll* ai = p.footballer();
    ai->OpenIK();
    p.Frames(180);
    float fastest = 0;
    for (Rigidbody* rb : ai->rigidbodies) {
        Vector3 pos = rb->position();
        SCOPED_TRACE(rb->gameObject()->name());
        ASSERT_TRUE(std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z));
        EXPECT_GT(pos.y, 0.05f) << "above the pitch";
        EXPECT_LT(HorizontalDistance(pos, kFootballerAt), 6.0f) << "where it fell";
        fastest = std::max(fastest, rb->velocity().magnitude());
    }
    EXPECT_LT(fastest, 0.15f);
    p.Frames(90);
    for (Rigidbody* rb : ai->rigidbodies) EXPECT_TRUE(rb->IsSleeping()) << rb->gameObject()->name() << " at rest asleep";
    // A touch wakes it again.
    p.ShootBall(ai->rigidbodies[1]->position() + Vector3(-4, 1, 0), Vector3(25, 0, 0));
    p.Frames(20);
    EXPECT_FALSE(ai->rigidbodies[1]->IsSleeping());
}

TEST(IkRagdollTest, ABallAtFullKickSpeedNeverPassesThroughABodyPart) {
    // Aimed at the shin, the chest and the head of the standing footballer
    // from 12 in front of it at 150 per second (7 times the ball's own size
    // per physics step).
    for (float height : {0.8f, 3.5f, 4.8f}) {
        SCOPED_TRACE(height);
        AIPlay p;
        IkRagdoll* ai = p.footballer();
        Transform* t = ai->transform();
        Vector3 from = t->position() + t->forward() * 12.0f + Vector3(0, height, 0);
        p.ShootBall(from, -t->forward() * 150.0f);
        for (int i = 0; i < 20 && !p.ball()->IsWaitFly; ++i) p.Frames(1);
        EXPECT_TRUE(p.ball()->IsWaitFly);
        EXPECT_EQ(ai->_AIState, AIState::Ik);
        Vector3 offset = p.ball()->transform()->position() - t->position();
        EXPECT_GT(Vector3::Dot(offset, t->forward()), 0.0f) << "still in front";
    }
}
