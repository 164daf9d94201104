// Rigid bodies, colliders, contacts, triggers, filters, joints and queries,
// stepped through real engine frames of one fixed step each.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MathPrinters.h"
#include "TestEngine.h"
#include "platform/Behaviour.h"
#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/CharacterJoint.h"
#include "platform/Collision.h"
#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/ContentError.h"
#include "platform/GameObject.h"
#include "platform/HingeJoint.h"
#include "platform/Mathf.h"
#include "platform/MeshCollider.h"
#include "platform/Physics.h"
#include "platform/PhysicsBody.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"
#include "platform/SphereCollider.h"
#include "platform/Time.h"

using namespace orvo;

namespace {

// Writes every physics callback it gets as "<hook> <other's name>".
class ContactLog : public Behaviour {
public:
    // Lines land here in the order the callbacks arrive. Several tests compare the whole vector,
    // so an extra, missing or reordered event fails them as surely as a wrong name.
    std::vector<std::string> events;
    std::vector<Collision> collisions;  // copies of the enter events
    // Optional hook for tests that must act from inside a callback. It runs after the entry has
    // been logged and copied, so an action that destroys objects cannot lose the record of the
    // contact that caused it.
    std::function<void(const Collision&)> onEnter;
    // The enter line alone carries a third word, the tag read through the Collision, as in "enter
    // Ground Plane". Stay and exit lines end at the name.
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("enter " + c.gameObject->name() + " " + c.tag());
        collisions.push_back(c);
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay(const Collision& c) override { events.push_back("stay " + c.gameObject->name()); }
    void OnCollisionExit(const Collision& c) override { events.push_back("exit " + c.gameObject->name()); }
    void OnTriggerEnter(Collider* other) override { events.push_back("tenter " + other->name()); }
    void OnTriggerExit(Collider* other) override { events.push_back("texit " + other->name()); }

    // Counts events that begin with the prefix. rfind with start position 0 can match only at the
    // front, so "enter" does not pick up "tenter Ball". A bare hook such as "stay" counts every
    // partner, and "enter A" would also count an object called "Ab", so names within a test should
    // not be prefixes of each other.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& e : events) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // gtest constructs a new fixture for each test, so each one starts with its own engine and
    // scene.
    TestEngine game;

    // One frame of exactly one fixed step.
    void Step(int n = 1) {
        // The frame length equals the fixed step, so n calls give n physics steps. At 0.02 s a
        // step, Step(50) is one second, and the timing figures in the tests below rest on that.
        for (int i = 0; i < n; ++i) game.engine().Frame(Time::kFixedDeltaTime);
    }

    // The position is set after parenting and in world space. A child made at {0, 5, 0} under a
    // parent at {0, 5, 0} therefore sits on the parent, not 5 m above it.
    GameObject* Object(const std::string& name, const Vector3& pos, Transform* parent = nullptr) {
        GameObject* o = game.scene().CreateGameObject(name, parent);
        o->transform()->set_position(pos);
        return o;
    }
    // A dynamic sphere tagged "Player". It returns the Rigidbody; tests reach the object, its
    // transform and its collider through that pointer. Objects belong to the scene, so the
    // returned pointer is good only until the object is destroyed.
    Rigidbody* Ball(const std::string& name, const Vector3& pos, bool gravity = true, float radius = 0.5f) {
        GameObject* o = Object(name, pos);
        o->set_tag("Player");
        auto* rb = o->AddComponent<Rigidbody>();
        rb->set_useGravity(gravity);
        o->AddComponent<SphereCollider>()->set_radius(radius);
        return rb;
    }
    // A box with no Rigidbody, hence a static collider. Tests that need a moving box add a
    // Rigidbody to its object afterwards, before the first step.
    BoxCollider* Box(const std::string& name, const Vector3& pos, const Vector3& size, const std::string& tag = "Untagged") {
        GameObject* o = Object(name, pos);
        o->set_tag(tag);
        auto* box = o->AddComponent<BoxCollider>();
        box->set_size(size);
        return box;
    }
    // Centred at y = -0.5 with height 1, so its top is at y = 0. A ball of the default radius 0.5
    // rests on it with its centre at 0.5, the height many tests check.
    BoxCollider* Ground() { return Box("Ground", {0, -0.5f, 0}, {100, 1, 100}, "Plane"); }
    PhysicsWorld* world() { return game.engine().FindSystem<PhysicsWorld>(); }
};

}  // namespace

// Drag divides the velocity by 1 + drag * dt instead of subtracting drag * dt. At drag 5 the
// factor is 1 / 1.1, taking 10 to 9.09; at drag 40 it is 1 / 1.8, giving 5.56, where the
// subtracting form would leave 2.
TEST_F(PhysicsTest, LinearDragGivesOneStepOfVOverOnePlusDragDt) {
    for (float drag : {0.0f, 0.82f, 5.0f, 40.0f}) {
        Rigidbody* rb = Ball("B" + std::to_string(drag), {0, 10, 0}, false);
        rb->set_drag(drag);
        rb->set_velocity({10, 0, -4});
        Step();
        float k = 1.0f / (1.0f + drag * Time::kFixedDeltaTime);
        EXPECT_NEAR(rb->velocity().x, 10 * k, 1e-4f) << "drag " << drag;
        EXPECT_NEAR(rb->velocity().z, -4 * k, 1e-4f) << "drag " << drag;
        // Removed at once because the next drag value puts its ball at the same spot, and two
        // overlapping balls would push each other.
        Object::DestroyImmediate(rb->gameObject());
    }
}

// Force and Acceleration wait for the step and are scaled by dt, while Impulse and VelocityChange
// act at the call. Force and Impulse divide by the mass, the other two ignore it. With 4 on mass 2
// that gives 0.04, 0.08, 2 and 4 once a step has run.
TEST_F(PhysicsTest, ForceModesChangeTheVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float deltaBeforeStep;  // x velocity right after the call
        float deltaAfterStep;   // after one step
    };
    // Mass 2, x component 4.
    const Case cases[] = {
        {ForceMode::Force, 0.0f, 4.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 0.0f, 4.0f * 0.02f},
        {ForceMode::Impulse, 2.0f, 2.0f},
        {ForceMode::VelocityChange, 4.0f, 4.0f},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = Ball("B", {0, 10, 0}, false);
        rb->set_mass(2);
        Step();  // settle into the world, then sleep so the force must wake it
        rb->Sleep();
        ASSERT_TRUE(rb->IsSleeping());
        rb->AddForce({4, 0, 0}, c.mode);
        // For Force and Acceleration this must still be zero: they are stored for the next step
        // and not yet turned into velocity.
        EXPECT_NEAR(rb->velocity().x, c.deltaBeforeStep, 1e-5f) << static_cast<int>(c.mode);
        EXPECT_FALSE(rb->IsSleeping());
        Step();
        // The two immediate modes show the same value as before the step, which proves that the
        // step does not apply them a second time.
        EXPECT_NEAR(rb->velocity().x, c.deltaAfterStep, 1e-5f) << static_cast<int>(c.mode);
        Step();
        EXPECT_NEAR(rb->velocity().x, c.deltaAfterStep, 1e-5f) << "a force acts for one step only";
        Object::DestroyImmediate(rb->gameObject());
    }
}

// Checks free fall against the closed formula, then swaps the gravity flag of both bodies in mid
// flight to show that the setting reaches bodies already in the world.
TEST_F(PhysicsTest, GravityPullsOnlyBodiesThatUseIt) {
    Rigidbody* falling = Ball("Falling", {0, 10, 0}, true);
    Rigidbody* floating = Ball("Floating", {5, 10, 0}, false);
    Step(50);  // one second
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
    // The formula gives a drop of 4.905 m in one second. Updating velocity before position in 50
    // steps sums to 0.02 * 0.1962 * (1 + ... + 50) = 5.003 m, so the tolerance of 0.15 has to
    // cover about 0.1 m of stepping error.
    EXPECT_NEAR(falling->transform()->position().y, 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(floating->transform()->position(), Vector3(5, 10, 0));
    falling->set_useGravity(false);
    floating->set_useGravity(true);
    float vy = falling->velocity().y;
    Step(10);
    // Turning gravity off removes the pull but not the speed already gained, so the body keeps
    // falling at a constant rate.
    EXPECT_NEAR(falling->velocity().y, vy, 1e-4f);
    // Ten steps of gravity bring it to about -1.96 m/s. The looser bound of -1.5 only asks that
    // the pull began soon after the switch.
    EXPECT_LT(floating->velocity().y, -1.5f);
}

// Takes one body from kinematic to dynamic, back, and to dynamic again without recreating it. Each
// switch must leave it in the world, obeying the rules of its new kind from the next step on.
TEST_F(PhysicsTest, KinematicSwitchesAtRunTimeKeepWorking) {
    Ground();
    Rigidbody* rb = Ball("Ball", {0, 3, 0});
    rb->set_isKinematic(true);
    Step(20);
    EXPECT_EQ(rb->transform()->position(), Vector3(0, 3, 0)) << "a kinematic body does not fall";

    // Kinematic bodies follow their transform.
    rb->transform()->set_position({1, 4, 0});
    Step();
    EXPECT_EQ(rb->transform()->position(), Vector3(1, 4, 0));

    // To dynamic: the velocity set right after the switch is the one it keeps.
    rb->set_isKinematic(false);
    rb->set_velocity({3, 0, 0});
    // Read before any step, so the setter itself must take effect on the freshly switched body and
    // not wait for the world to catch up.
    EXPECT_EQ(rb->velocity(), Vector3(3, 0, 0));
    Step();
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4f);
    EXPECT_LT(rb->velocity().y, 0.0f) << "falls again";
    // One step at 3 m/s adds 0.06 to x = 1. The bound of 1.05 therefore fails if the first step
    // after the switch does not move the body.
    EXPECT_GT(rb->transform()->position().x, 1.05f);

    // And back, and forth again: still simulated.
    rb->set_isKinematic(true);
    // The pose is taken after the switch to kinematic, at the moment the body should freeze. Ten
    // steps later it must match exactly, with no leftover velocity carrying it on.
    Vector3 held = rb->transform()->position();
    Step(10);
    EXPECT_EQ(rb->transform()->position(), held);
    rb->set_isKinematic(false);
    // Two seconds, ample for a fall of about 3.5 m, which takes roughly 0.85 s.
    Step(100);
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.05f) << "landed on the ground";
}

// The paddle is moved only through its transform, yet the ball must receive its speed. That works
// if the world derives a velocity from each move; a paddle merely placed in new spots would have
// none to pass on.
TEST_F(PhysicsTest, KinematicBodyPushesDynamicBodiesAndReports) {
    Rigidbody* ball = Ball("Ball", {0, 1, 0}, false);
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    BoxCollider* paddle = Box("Paddle", {-3, 1, 0}, {1, 1, 1});
    auto* prb = paddle->gameObject()->AddComponent<Rigidbody>();
    prb->set_isKinematic(true);
    auto* paddleLog = paddle->gameObject()->AddComponent<ContactLog>();
    // A tenth of a metre per step is 5 m/s. The paddle's front face reaches the ball's near side,
    // x = -0.5, at i = 20 and ends at x = 1.4, so about half the loop is spent pushing.
    for (int i = 0; i < 40; ++i) {
        paddle->transform()->set_position({-3 + 0.1f * i, 1, 0});
        Step();
    }
    // At least one entry, not exactly one: a ball knocked ahead of the paddle may lose contact and
    // be caught again.
    EXPECT_GE(ballLog->Count("enter Paddle"), 1);
    EXPECT_GE(paddleLog->Count("enter Ball"), 1);
    EXPECT_GT(ball->velocity().x, 1.0f) << "the paddle's motion pushed the ball";
    EXPECT_GT(ball->transform()->position().x, 1.0f);
}

// The reported velocity of a kinematic body is its last move divided by the step length, linear
// and angular alike, and falls to zero after a step without a move.
TEST_F(PhysicsTest, KinematicVelocityIsItsMovePerStepAndZeroOnceStill) {
    Rigidbody* rb = Ball("Mover", {0, 2, 0}, false);
    rb->set_isKinematic(true);
    // Lets the world take in the starting pose, so that the first move in the loop is measured
    // from x = 0 and gives the same speed as the later ones.
    Step();
    // 0.1 along x and a quarter of a degree about y per step; then a big turn.
    const float dt = Time::kFixedDeltaTime;
    for (int i = 1; i <= 5; ++i) {
        rb->transform()->SetPositionAndRotation({0.1f * i, 2, 0}, Quaternion::Euler(0, 0.25f * i, 0));
        Step();
        // A move of 0.1 in 0.02 s is 5 m/s, and the quarter degree checked next is about 0.218
        // rad/s.
        EXPECT_NEAR(rb->velocity().x, 0.1f / dt, 1e-2f);
        EXPECT_NEAR(rb->angularVelocity().y, 0.25f * Mathf::Deg2Rad / dt, 1e-3f);
        EXPECT_NEAR(rb->angularVelocity().x, 0.0f, 1e-4f);
    }
    rb->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    Step();
    // The loop has already turned the body 5 * 0.25 = 1.25 degrees, so this step covers 88.75
    // degrees, about 77.4 rad/s. A turn this large shows whether the angle is recovered exactly
    // and not by a small angle approximation.
    EXPECT_NEAR(rb->angularVelocity().y, (90.0f - 1.25f) * Mathf::Deg2Rad / dt, 1e-2f);
    Step();
    EXPECT_EQ(rb->velocity(), Vector3::zero()) << "a kinematic body standing still has no velocity";
    EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
}

// A long run of small moves followed by a big jump must leave the paddle collidable where it now
// stands. The ball is created only after the jump, so the pair has no earlier history to lean on.
TEST_F(PhysicsTest, KinematicBodyMeetsBodiesAfterRunningAndAfterATeleport) {
    BoxCollider* paddle = Box("Paddle", {0, 0, 0}, {1, 1, 1});
    auto* prb = paddle->gameObject()->AddComponent<Rigidbody>();
    prb->set_isKinematic(true);
    auto* log = paddle->gameObject()->AddComponent<ContactLog>();
    // Running along x for a while, then jumping 60 m back.
    for (int i = 1; i <= 30; ++i) {
        paddle->transform()->set_position({0.15f * i, 0, 0});
        Step();
    }
    paddle->transform()->set_position({-60, 0, 0});
    Step();
    Rigidbody* ball = Ball("Ball", {-60, 1.2f, 0});
    Step(30);
    // The ball starts 0.2 m above its resting height and lands in about ten of the thirty steps. A
    // second entry would mean that the contact was lost and found again while it rested.
    EXPECT_EQ(log->Count("enter Ball"), 1);
    EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.05f) << "the ball rests on the paddle";
}

// A ball rolling over the join of two level boxes must not be lifted by the second box's hidden
// edge. Height is the measure: resting is 0.5, and a rise of 5 mm at any step of the roll counts
// as a hop.
TEST_F(PhysicsTest, BallRollsOverTheSeamBetweenGroundPiecesWithoutAHop) {
    struct Case {
        const char* what;
        // The second box is 20 long and centred 10 beyond this value. With 8 it spans z = 8 to 28
        // and overlaps the first by 2; with 10 the two faces meet.
        float secondStart;  // z where the second piece begins (the first ends at z = 10)
        float speed;
    };
    const Case cases[] = {
        {"overlapping pieces", 8.0f, 8.0f},
        {"overlapping pieces, fast", 8.0f, 25.0f},
        {"pieces end to end", 10.0f, 8.0f},
        {"pieces end to end, slow", 10.0f, 3.0f},
    };
    float x = 0;
    for (const Case& c : cases) {
        x += 100;  // each case on a ground of its own
        // This piece spans z = -10 to 10 and the ball starts at z = 5, so it rolls a few metres
        // before reaching the join. The second piece is wider, 12 against 10, which keeps the side
        // edges from lining up.
        Box("First", {x, -0.5f, 0}, {10, 1, 20});
        Box("Second", {x, -0.5f, c.secondStart + 10.0f}, {12, 1, 20});
        Rigidbody* ball = Ball("Ball", {x + 0.3f, 0.5f, 5.0f});
        // Brings the ball into the world resting on the first piece before it is given its speed.
        Step();
        ball->set_velocity({0, 0, c.speed});
        // Spin equals speed over radius, 16 rad/s at 8 m/s, about +x for travel along +z. The
        // contact point is then at rest, so the ball does not skid at the start and any lift comes
        // from the seam.
        ball->set_angularVelocity({c.speed / 0.5f, 0, 0});  // rolling
        float highest = 0;
        // Stops at z = 25, short of the second piece's end at 28 at the earliest. The cap of 200
        // steps is four seconds, enough for the slowest ball, at 3 m/s, to cover the 5 m to the
        // join with time to spare.
        for (int i = 0; i < 200 && ball->transform()->position().z < 25; ++i) {
            Step();
            highest = std::max(highest, ball->transform()->position().y);
        }
        // Guards the height check: a ball stopped dead at the seam would never hop, so it must
        // also have got past z = 12.
        EXPECT_GT(ball->transform()->position().z, 12.0f) << c.what;
        EXPECT_LT(highest, 0.505f) << c.what << ": the ball hopped at the seam";
    }
}

// The counterpart of the seam test. Whatever smooths the contact at an inner edge must not hold a
// ball up at an outer one. The table ends at z = 5, which the ball reaches from z = 3 after about
// a second, leaving another second to fall.
TEST_F(PhysicsTest, BallStillTipsOverARealEdge) {
    Box("Table", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* ball = Ball("Ball", {0, 0.5f, 3.0f});
    Step();
    ball->set_velocity({0, 0, 2});
    ball->set_angularVelocity({4, 0, 0});
    Step(100);
    EXPECT_LT(ball->transform()->position().y, 0.0f) << "off the end it falls";
}

// The trigger has no Rigidbody but changes its transform every step. Its place in the world must
// follow both the turning, which alters nothing for a sphere, and the later jump, which does.
TEST_F(PhysicsTest, SpinningStaticTriggerStillFindsBodiesWhereverItGoes) {
    // A pick-up: a sphere trigger without a body that turns every step.
    GameObject* coin = Object("Coin", {0, 0, 0});
    coin->AddComponent<SphereCollider>()->set_isTrigger(true);
    auto* log = coin->AddComponent<ContactLog>();
    Rigidbody* ball = Ball("Ball", {4, 0, 0}, false);
    // Kinematic, so the ball stays at x = 4 and the coin alone decides when the two meet.
    ball->set_isKinematic(true);
    for (int i = 0; i < 5; ++i) {
        coin->transform()->Rotate(Vector3::up(), 30);
        Step();
    }
    EXPECT_TRUE(log->events.empty());
    coin->transform()->set_position({3.8f, 0, 0});  // and now onto the ball
    coin->transform()->Rotate(Vector3::up(), 30);
    Step(2);
    // Two steps run after the jump and the list must still hold one line. A trigger taken out and
    // put back on each turn would show extra entries or an exit here.
    EXPECT_EQ(log->events, std::vector<std::string>{"tenter Ball"});
}

// Neither body can be moved by the contact, so overlap alone produces no event for static against
// kinematic or for kinematic against kinematic.
TEST_F(PhysicsTest, StaticAndKinematicBodiesDoNotReportToEachOther) {
    Box("Wall", {0, 0, 0}, {2, 2, 2});
    // Adds the Rigidbody and the log before the first step, so the box never exists in a step as a
    // static collider.
    auto makeKinematic = [&](const std::string& name, const Vector3& pos) {
        BoxCollider* b = Box(name, pos, {1, 1, 1});
        b->gameObject()->AddComponent<Rigidbody>()->set_isKinematic(true);
        return b->gameObject()->AddComponent<ContactLog>();
    };
    ContactLog* a = makeKinematic("KinA", {0.5f, 0, 0});   // inside the wall
    ContactLog* b = makeKinematic("KinB", {0.9f, 0.2f, 0});  // overlapping KinA
    Step(5);
    EXPECT_TRUE(a->events.empty());
    EXPECT_TRUE(b->events.empty());
}

// At 80 m/s the ball moves 1.6 m per step, more than its own diameter plus the wall's 0.2 m, so
// discrete positions can lie wholly on either side. Continuous mode must catch the wall between
// them.
TEST_F(PhysicsTest, FastBallWithContinuousDetectionDoesNotTunnelThroughThinWall) {
    Box("Wall", {10, 0, 0}, {0.2f, 10, 10});
    // Different start offsets put the wall at different points inside a
    // 1.6 m step; without sweeping most of them pass straight through.
    for (int k = 0; k < 20; ++k) {
        // Twenty offsets of 0.08 m span one whole 1.6 m step, so the wall is tried at evenly
        // spaced points of the ball's stride.
        Rigidbody* rb = Ball("Ball", {0.08f * k, 0, 0}, false);
        rb->set_collisionDetectionMode(CollisionDetectionMode::Continuous);
        rb->set_velocity({80, 0, 0});
        // Fifteen steps would carry an unhindered ball 24 m, far beyond the wall at 10, so a miss
        // cannot pass unnoticed.
        Step(15);
        EXPECT_LT(rb->transform()->position().x, 10.0f) << "offset " << k;
        Object::DestroyImmediate(rb->gameObject());
    }
}

// Follows one contact from landing through rest to lift-off, with a log on each side. Both objects
// must hear of it, each log naming the other object and that object's tag.
TEST_F(PhysicsTest, ContactsBeginStayAndEndNamingTheOthersTag) {
    BoxCollider* ground = Ground();
    auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
    Rigidbody* ball = Ball("Ball", {0, 1.5f, 0});
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    // The ball's underside starts 1 m up and lands after about 0.45 s, near step 23. Some 37 steps
    // of rest remain, well over the 20 stay events asked for below.
    Step(60);
    ASSERT_EQ(ballLog->Count("enter"), 1);
    EXPECT_EQ(ballLog->events.front(), "enter Ground Plane");
    EXPECT_EQ(groundLog->Count("enter Ball Player"), 1);
    EXPECT_GT(ballLog->Count("stay Ground"), 20) << "stay every step while resting";
    EXPECT_EQ(ballLog->Count("exit"), 0);

    // Refers into the log's vector, so it holds only while no new enter event is added. It is read
    // before the next step for that reason.
    const Collision& c = ballLog->collisions.front();
    EXPECT_EQ(c.collider, ground);
    EXPECT_EQ(c.rigidbody, nullptr) << "the ground is static";
    EXPECT_EQ(c.transform(), ground->transform());
    ASSERT_FALSE(c.contacts.empty());
    // In the ball's copy the normal points away from the other collider and toward the ball, here
    // straight up.
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f) << "from the ground toward the ball";
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    // The relative velocity is the other's minus one's own. The ball lands at about -4.4 m/s on a
    // still ground, so its copy shows a positive y.
    EXPECT_GT(c.relativeVelocity.y, 1.0f) << "seen from the falling ball, the ground comes up";
    EXPECT_EQ(groundLog->collisions.front().rigidbody, ball);

    ball->transform()->set_position({0, 5, 0});  // lifted away from code
    // One step is enough to end the contact on both sides. Moving the transform of a dynamic body
    // must make the world notice that the pair has parted.
    Step();
    EXPECT_EQ(ballLog->Count("exit Ground"), 1);
    EXPECT_EQ(groundLog->Count("exit Ball"), 1);
    // After the exit the count must freeze. The ball falls from y = 5 and cannot get back to the
    // ground within the three steps that follow.
    int stays = ballLog->Count("stay");
    Step(3);
    EXPECT_EQ(ballLog->Count("stay"), stays);
}

// One pass through gives one entry and one exit on each side, and the ball's speed is untouched.
// The gate spans x = 4 to 6, so a ball of radius 0.5 at 5 m/s is in from x = 3.5 to 6.5, roughly
// steps 35 to 65 of the hundred.
TEST_F(PhysicsTest, TriggerReportsOneEntryPerVisitAndDoesNotPush) {
    BoxCollider* gate = Box("Gate", {5, 0, 0}, {2, 2, 2});
    gate->set_isTrigger(true);
    auto* gateLog = gate->gameObject()->AddComponent<ContactLog>();
    Rigidbody* ball = Ball("Ball", {0, 0, 0}, false);
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    // It lies inside the gate, starting at z = 0.55, while the ball reaches only z = 0.5. The gap
    // of 0.05 keeps the ball from hitting it.
    Box("StaticInside", {5, 0, 0.8f}, {0.5f, 0.5f, 0.5f});  // beside the ball's path
    ball->set_velocity({5, 0, 0});
    Step(100);  // 10 m: through the gate and out
    EXPECT_EQ(gateLog->events, (std::vector<std::string>{"tenter Ball", "texit Ball"}));
    EXPECT_EQ(ballLog->Count("tenter Gate"), 1);
    EXPECT_EQ(ballLog->Count("texit Gate"), 1);
    EXPECT_NEAR(ball->velocity().x, 5.0f, 1e-4f) << "a trigger never pushes";

    // Back in by teleport: a second entry.
    ball->set_velocity(Vector3::zero());
    // Offset to z = -0.5, still inside the gate but clear of the static box beside the middle.
    ball->transform()->set_position({5, 0, -0.5f});
    Step(10);
    EXPECT_EQ(gateLog->Count("tenter Ball"), 2);
    EXPECT_EQ(gateLog->Count("texit"), 1) << "still inside";
    EXPECT_EQ(gateLog->Count("tenter StaticInside"), 0) << "static colliders never enter triggers";
}

// Static colliders do not enter a static trigger, but a trigger carried by a kinematic Rigidbody
// does detect them. Solid kinematic and static boxes stay silent when they overlap, so triggers
// need a pairing rule of their own.
TEST_F(PhysicsTest, KinematicTriggerOnABodyEntersStaticColliders) {
    BoxCollider* sensor = Box("Sensor", {0, 3, 0}, {1, 1, 1});
    sensor->set_isTrigger(true);
    sensor->gameObject()->AddComponent<Rigidbody>()->set_isKinematic(true);
    auto* log = sensor->gameObject()->AddComponent<ContactLog>();
    Ground();
    Step(2);
    // At y = 3 the sensor's underside is 2.5 m above the ground. The later move to 0.2 puts it 0.3
    // below the surface.
    EXPECT_TRUE(log->events.empty());
    sensor->transform()->set_position({0, 0.2f, 0});
    Step(3);
    EXPECT_EQ(log->events, std::vector<std::string>{"tenter Ground"});
}

// The trigger sits on a child without a Rigidbody, so it belongs to the ball's body, must travel
// with it, and reports to the ball's object, where the log is.
TEST_F(PhysicsTest, TriggerOnAChildOfAFallingBodyGoesWithIt) {
    // Its near face is at x = 1.3, outside the ball's own radius of 0.5 but inside the aura's 1.5.
    // Only the trigger can meet it.
    Box("Crate", {1.5f, 0, 0}, {0.4f, 0.4f, 0.4f});
    Rigidbody* ball = Ball("Ball", {0, 5, 0});
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    GameObject* aura = Object("Aura", {0, 5, 0}, ball->transform());
    auto* sphere = aura->AddComponent<SphereCollider>();
    sphere->set_radius(1.5f);
    sphere->set_isTrigger(true);
    // Asked before any step: the link from a child collider to the Rigidbody above it does not
    // wait for the world to build the body.
    EXPECT_EQ(sphere->attachedRigidbody(), ball);
    // After 0.6 s the ball is still above y = 3. The aura first touches the crate near y = 0.95,
    // about 45 steps into the fall, and leaves it near -0.95, so the 80 steps in all cover both
    // events.
    Step(30);
    EXPECT_EQ(ballLog->Count("tenter"), 0);
    Step(50);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"tenter Crate", "texit Crate"}))
        << "the aura fell with the ball past the crate";
}

// Ignoring a pair that is already touching must end the contact with an exit and let the bodies
// pass. Lifting the rule must bring back both the collision and its events.
TEST_F(PhysicsTest, IgnoredPairsPassThroughAndStopReporting) {
    BoxCollider* ground = Ground();
    Rigidbody* ball = Ball("Ball", {0, 0.5f, 0});
    auto* log = ball->gameObject()->AddComponent<ContactLog>();
    Step(10);
    ASSERT_EQ(log->Count("enter Ground"), 1);

    Physics::IgnoreCollision(ball->GetComponent<Collider>(), ground);
    // Asked with the arguments swapped, since the rule belongs to the pair and not to an order of
    // its members.
    EXPECT_TRUE(Physics::GetIgnoreCollision(ground, ball->GetComponent<Collider>()));
    Step(30);
    EXPECT_EQ(log->Count("exit Ground"), 1);
    EXPECT_EQ(log->Count("enter Ground"), 1);
    EXPECT_LT(ball->transform()->position().y, -0.5f) << "fell through the ignored ground";

    Physics::IgnoreCollision(ball->GetComponent<Collider>(), ground, false);
    ball->transform()->set_position({0, 1, 0});
    // The ball has been falling for 0.6 s. Without this reset it would start its second landing at
    // nearly 6 m/s downward and not from rest.
    ball->set_velocity(Vector3::zero());
    Step(30);
    EXPECT_EQ(log->Count("enter Ground"), 2);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
}

// Ghost and solid differ in their layer, besides their place. Ignoring layers 8 and 9 lets one
// drop through the ground while the other lands, and the query with swapped arguments shows that
// the matrix is symmetric.
TEST_F(PhysicsTest, LayerMatrixFiltersPairs) {
    BoxCollider* ground = Ground();
    ground->gameObject()->set_layer(9);
    Rigidbody* ghost = Ball("Ghost", {0, 1, 0});
    ghost->gameObject()->set_layer(8);
    Rigidbody* solid = Ball("Solid", {3, 1, 0});
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Step(50);
    EXPECT_LT(ghost->transform()->position().y, -1.0f);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.05f);
}

// Covers three ways to leave the world: a deactivated body, a deactivated ground and a disabled
// collider. Each must take effect without the objects being destroyed, and the first two must also
// come back.
TEST_F(PhysicsTest, InactiveObjectsLeaveTheSimulationAndComeBack) {
    BoxCollider* ground = Ground();
    Rigidbody* ball = Ball("Ball", {0, 5, 0});
    auto* log = ball->gameObject()->AddComponent<ContactLog>();
    Step(25);
    Vector3 pos = ball->transform()->position();
    Vector3 vel = ball->velocity();
    ASSERT_LT(vel.y, -3.0f);

    ball->gameObject()->SetActive(false);
    // The body is released during SetActive itself, with no step in between. Code that reads
    // body() has to expect null on an inactive object.
    EXPECT_EQ(ball->body(), nullptr);
    Step(20);
    EXPECT_EQ(ball->transform()->position(), pos);
    ball->gameObject()->SetActive(true);
    // Checked before the next step, so the saved velocity has to be restored on activation and not
    // by a later update.
    EXPECT_NEAR(ball->velocity().y, vel.y, 1e-4f) << "comes back with the motion it had";

    // The ground leaves too: the ball falls through where it was.
    ground->gameObject()->SetActive(false);
    Step(60);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
    // Up to here the ball has not touched anything: it was in the air when it left, and the ground
    // went before the ball could reach it. This sets the baseline for the single entry below.
    EXPECT_EQ(log->Count("enter"), 0);
    ground->gameObject()->SetActive(true);
    ball->transform()->set_position({0, 2, 0});
    ball->set_velocity(Vector3::zero());
    Step(60);
    EXPECT_EQ(log->Count("enter Ground"), 1);

    // A disabled collider counts as absent.
    ground->set_enabled(false);
    Step(60);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
}

// Colliders are assigned their bodies when the world next flushes; between
// two flushes they may come, go and come back any number of times (a level
// change, a pooled object taken and handed back), and each must end with
// the body its state calls for: one, or none once it is gone.
TEST_F(PhysicsTest, CollidersComingAndGoingBeforeAFlushEndWithTheBodiesTheirStateCallsFor) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;  // "<op> <box>": off, on, disable, enable, destroy
        std::string withBodies;          // boxes holding a body after the flush
    };
    const Case cases[] = {
        {"only added", {}, "ABC"},
        {"one leaves", {"off A"}, "BC"},
        {"back and forth", {"off A", "on A", "off B", "on B", "off B"}, "AC"},
        {"disabled and enabled", {"disable C", "enable C", "disable A"}, "BC"},
        {"destroyed while waiting", {"destroy B"}, "AC"},
        {"gone and back, then destroyed", {"off C", "on C", "destroy C", "off A", "on A"}, "AB"},
        {"all leave", {"off A", "off B", "off C"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ordered by letter, so walking it builds the list of boxes with bodies in the same
        // alphabetical order as the expected strings.
        std::map<char, BoxCollider*> boxes;
        for (char n : std::string("ABC"))
            boxes[n] = Box(std::string(c.name) + n, {static_cast<float>(n - 'A') * 3.0f, 0, 0}, {1, 1, 1});
        for (const std::string& step : c.steps) {
            // The last character names the box, and dropping the last two leaves the operation:
            // "off A" gives box A and "off". In "back and forth", B goes off, on and off again and
            // ends absent, A ends present and C is never touched, hence "AC".
            BoxCollider* box = boxes.at(step.back());
            std::string op = step.substr(0, step.size() - 2);
            if (op == "off") box->gameObject()->SetActive(false);
            else if (op == "on") box->gameObject()->SetActive(true);
            else if (op == "disable") box->set_enabled(false);
            else if (op == "enable") box->set_enabled(true);
            else if (op == "destroy") {
                Object::DestroyImmediate(box->gameObject());
                // The pointer is dead once the object is destroyed, so it leaves the map before
                // the loops below read every box that remains.
                boxes.erase(step.back());
            }
        }
        // All the changes above happen between two flushes. This single step must bring the bodies
        // in line with the final state.
        Step();
        std::string held;
        for (auto& [n, box] : boxes)
            if (box->body() && box->body()->inWorld) held += n;
        EXPECT_EQ(held, c.withBodies);
        // The loop above sees only boxes that still exist. The world's own count also catches a
        // body left behind by a destroyed box.
        EXPECT_EQ(world()->bodyCount(), static_cast<int>(c.withBodies.size()));
        for (auto& [n, box] : boxes) Object::DestroyImmediate(box->gameObject());
        Step();
        // Checked in every case, so a body that outlives its collider is blamed on the case that
        // caused it and not on the next one.
        EXPECT_EQ(world()->bodyCount(), 0);
    }
}

// A box with a ball on a child: one compound body.
struct Compound {
    // Plain pointers to scene objects with no ownership. One of the cases further down destroys
    // the knob, after which that pointer must not be used.
    Rigidbody* body;
    GameObject* knob;
};

TEST_F(PhysicsTest, ABodyBackFromAnInactiveObjectMovesExactlyAsANewOneWould) {
    // What a body did before its object was deactivated (its motion, a force
    // it never got, its sleep, a kinematic spell, its contacts) must not
    // reach its next life: it keeps its Bullet object, and then moves like a
    // body made anew where it stands with the velocity it had when it left.
    struct Case {
        const char* what;
        // Runs on a body that has been in the world for twenty steps and is deactivated straight
        // afterwards, so what it sets never gets a step of its own.
        std::function<void(Rigidbody*)> lastLife;  // just before it leaves
    };
    const Case cases[] = {
        {"falling and spinning", [](Rigidbody* rb) { rb->set_angularVelocity({0, 5, 3}); }},
        {"pushed by a force it never got", [](Rigidbody* rb) { rb->AddForce({0, 800, 300}); }},
        {"asleep on the ground", [](Rigidbody* rb) { rb->Sleep(); }},
        {"kinematic for a while", [](Rigidbody* rb) { rb->set_isKinematic(true); }},
    };
    Ground();
    // A box with a sphere stuck on off centre, which makes the compound uneven. Differences in
    // mass, inertia or contacts left from an earlier life then show up quickly as it tumbles.
    auto make = [&](const std::string& name, const Vector3& at) {
        GameObject* o = Object(name, at);
        auto* rb = o->AddComponent<Rigidbody>();
        o->AddComponent<BoxCollider>()->set_size({1, 0.6f, 0.8f});
        GameObject* knob = Object(name + " knob", at + Vector3(0.4f, 0.5f, 0), o->transform());
        knob->AddComponent<SphereCollider>()->set_radius(0.3f);
        return Compound{rb, knob};
    };
    float x = -40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 20;
        Compound kept = make("Kept", {x, 1.5f, 0});
        kept.body->set_velocity({1, 2, 0});
        Step(20);  // onto the ground and tumbling
        c.lastLife(kept.body);
        // Taken before deactivation because body() returns null while the object is inactive. This
        // pointer and the Bullet one below are kept to check identity after the return.
        PhysicsBody* body = kept.body->body();
        ASSERT_NE(body, nullptr);
        btRigidBody* object = body->object();
        kept.body->gameObject()->SetActive(false);
        Step(3);
        // Its next life starts elsewhere, turned, with the motion it left with.
        const Vector3 start(x, 3, 10);
        const Quaternion turn = Quaternion::Euler(0, 40, 10);
        kept.body->transform()->SetPositionAndRotation(start, turn);
        // Only the case that turned kinematic needs this. The fresh body is dynamic, so the two
        // can be compared only if the kept one is dynamic again before it enters the world.
        if (kept.body->isKinematic()) kept.body->set_isKinematic(false);
        kept.body->gameObject()->SetActive(true);
        // Read after reactivation, so the fresh body gets exactly the motion the kept one came
        // back with, whatever its last life did.
        const Vector3 v = kept.body->velocity(), w = kept.body->angularVelocity();
        Compound fresh = make("Fresh", start + Vector3(0, 0, 10));
        fresh.body->transform()->SetPositionAndRotation(start + Vector3(0, 0, 10), turn);
        // States the local offset outright, so that the knob sits at the same place on the body
        // after the turn as the one on the kept compound.
        fresh.knob->transform()->set_localPosition({0.4f, 0.5f, 0});
        fresh.body->set_velocity(v);
        fresh.body->set_angularVelocity(w);
        Step();
        EXPECT_EQ(kept.body->body(), body) << "the same body came back";
        EXPECT_EQ(body->object(), object) << "with the same Bullet object";
        // The object was moved and turned while inactive, but nothing changed relative to the
        // body, so the old compound shape still fits.
        EXPECT_FALSE(body->shapesRebuilt()) << "and its shapes";
        // Tumbling on the ground, the two drift apart by rounding alone
        // (they stand at different places) by well under a millimetre.
        for (int i = 0; i < 40; ++i) {
            Step();
            // The fresh body stands 10 m further along z; shifting the kept one by that much lets
            // the two paths be compared directly.
            Vector3 a = kept.body->transform()->position() + Vector3(0, 0, 10);
            Vector3 b = fresh.body->transform()->position();
            ASSERT_LT((a - b).magnitude(), 1e-3f) << "step " << i << ": y " << a.y << " against " << b.y;
            // For unit quaternions the dot product is the cosine of half the angle between them,
            // so 0.99999 allows about half a degree.
            ASSERT_GT(Quaternion::Dot(kept.body->transform()->rotation(), fresh.body->transform()->rotation()), 0.99999f)
                << "step " << i;
            // Sleep has timers of its own. A body that brought back part of its old rest time
            // would doze off earlier than the new one even if their poses agreed.
            ASSERT_EQ(kept.body->IsSleeping(), fresh.body->IsSleeping()) << "step " << i;
        }
        Object::Destroy(kept.body->gameObject());
        Object::Destroy(fresh.body->gameObject());
        Step();
    }
}

TEST_F(PhysicsTest, AKeptBodyBuildsNewShapesOnlyWhenItsCollidersChanged) {
    // Each case changes something while the object is inactive; the shapes
    // it comes back with must be those of its colliders as they are now:
    // a ray from above meets its top where the colliders put it.
    struct Case {
        const char* what;
        // Applied between deactivation and reactivation, so the change has to be found by
        // comparison on return and not through a live update.
        std::function<void(Compound&)> change;
        bool rebuilt;
        // The untouched compound has its knob centre 0.5 up with radius 0.3, giving 0.8. Moving
        // the knob to 1 gives 1.3, growing it to 0.6 gives 1.1, and without it the box's half
        // height of 0.3 remains. Scaling y by 2 lifts the centre to 1 and widens the sphere to
        // 0.6, giving 1.6.
        float top;  // height of its top above the body's origin
    };
    const Case cases[] = {
        {"nothing", [](Compound&) {}, false, 0.8f},
        {"moved and turned about the vertical",
         [](Compound& c) {
             c.body->transform()->SetPositionAndRotation(c.body->transform()->position() + Vector3(0, 1, 3),
                                                         Quaternion::Euler(0, 90, 0));
         },
         false, 0.8f},
        {"the knob moved on the body", [](Compound& c) { c.knob->transform()->set_localPosition({0, 1, 0}); }, true, 1.3f},
        {"the knob grew", [](Compound& c) { c.knob->GetComponent<SphereCollider>()->set_radius(0.6f); }, true, 1.1f},
        {"the body scaled", [](Compound& c) { c.body->transform()->set_localScale({1, 2, 1}); }, true, 1.6f},
        {"the knob gone", [](Compound& c) { Object::DestroyImmediate(c.knob); }, true, 0.3f},
    };
    float x = -60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 20;
        GameObject* o = Object("Body", {x, 10, 0});
        auto* rb = o->AddComponent<Rigidbody>();
        // Kinematic, so it hangs at its height and the ray measures shape alone, with no fall
        // mixed in.
        rb->set_isKinematic(true);
        o->AddComponent<BoxCollider>()->set_size({1, 0.6f, 0.6f});
        GameObject* knob = Object("Knob", {x, 10.5f, 0}, o->transform());
        knob->AddComponent<SphereCollider>()->set_radius(0.3f);
        Compound body{rb, knob};
        // Builds the first set of shapes. Without it there would be nothing to keep or replace
        // when the object returns.
        Step();
        o->SetActive(false);
        c.change(body);
        o->SetActive(true);
        Step();
        ASSERT_NE(rb->body(), nullptr);
        EXPECT_EQ(rb->body()->shapesRebuilt(), c.rebuilt);
        Vector3 origin = o->transform()->position();
        RaycastHit hit;
        // Shot straight down the body's own vertical axis, on which the knob sits in all cases
        // that keep it, so it meets the highest point.
        ASSERT_TRUE(Physics::Raycast(Ray{origin + Vector3(0, 5, 0), {0, -1, 0}}, 10, hit));
        EXPECT_NEAR(hit.point.y - origin.y, c.top, 1e-3f);
        Object::Destroy(o);
        Step();
    }
}

// Shows rolling friction stopping a ball on both a box and a triangle mesh, with a control case
// that has none and must keep rolling.
TEST_F(PhysicsTest, RollingFrictionStopsARollingBall) {
    struct Case {
        const char* ground;
        float rollingFriction;
        bool stops;
    };
    const Case cases[] = {{"box", 0.05f, true}, {"plane mesh", 0.05f, true}, {"box", 0.0f, false}};
    for (const Case& c : cases) {
        // Each case runs in an engine of its own, so two grounds never share a world. The
        // fixture's Step would advance the wrong engine here, hence the direct Frame calls below.
        TestEngine fresh;
        Collider* ground;
        GameObject* g = fresh.scene().CreateGameObject("Ground");
        if (std::string(c.ground) == "box") {
            g->transform()->set_position({0, -0.5f, 0});
            auto* box = g->AddComponent<BoxCollider>();
            box->set_size({400, 1, 400});
            ground = box;
        } else {
            auto* mesh = g->AddComponent<MeshCollider>();
            mesh->set_size({400, 0, 400});
            mesh->set_mesh("plane");
            ground = mesh;
        }
        (void)ground;
        GameObject* b = fresh.scene().CreateGameObject("Ball");
        b->transform()->set_position({0, 0.5f, 0});
        auto* rb = b->AddComponent<Rigidbody>();
        // Removes the other effect that would slow the spin, leaving rolling friction as what
        // separates the cases that stop from the one that does not.
        rb->set_angularDrag(0);
        b->AddComponent<SphereCollider>()->set_rollingFriction(c.rollingFriction);
        // The ball starts sliding without spin, and ordinary friction sets it rolling. A solid
        // sphere keeps 5/7 of its speed in that change, about 4.3 of 6 m/s, so the control case
        // clears its bound of 2 comfortably. Even at 6 m/s it covers 90 m, within the ground's 200
        // m to each side.
        rb->set_velocity({6, 0, 0});
        for (int i = 0; i < 750; ++i) fresh.engine().Frame(Time::kFixedDeltaTime);  // 15 s
        float speed = rb->velocity().magnitude();
        if (c.stops) {
            EXPECT_LT(speed, 0.05f) << c.ground;
            EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.03f) << c.ground << ": rolled, did not hop";
        } else {
            EXPECT_GT(speed, 2.0f) << "without rolling friction it keeps rolling";
        }
    }
}

// Three boxes are stacked under one ray from y = 10, and each query removes the nearest one left:
// the trigger by the last argument, the roof by the layer mask. The answer must move on to the
// next surface each time.
TEST_F(PhysicsTest, RaycastFindsTheNearestColliderWithinMaskAndReach) {
    BoxCollider* ground = Ground();
    BoxCollider* roof = Box("Roof", {0, 5, 0}, {4, 1, 4});
    roof->gameObject()->set_layer(3);
    BoxCollider* zone = Box("Zone", {0, 8, 0}, {4, 1, 4});
    zone->set_isTrigger(true);
    Ray down{{0, 10, 0}, {0, -1, 0}};

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, 100, hit));
    // Triggers count as hits unless the caller turns them off, so the topmost box wins although it
    // is not solid.
    EXPECT_EQ(hit.collider, zone);
    ASSERT_TRUE(Physics::Raycast(down, 100, hit, Physics::kAllLayers, false));
    EXPECT_EQ(hit.collider, roof);
    // The roof's top is at 5 + 0.5 = 5.5, which is 4.5 below the ray's start. The query with a
    // reach of 4 falls just short of it.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // Clears bit 3, the roof's layer, and keeps all the others, so the ray goes on to the ground
    // at distance 10.
    ASSERT_TRUE(Physics::Raycast(down, 100, hit, ~(1u << 3), false));
    EXPECT_EQ(hit.collider, ground);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(down, 4.0f, hit, Physics::kAllLayers, false)) << "beyond reach";
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 10, 0}, {0, 1, 0}}, 100, hit));
}

TEST_F(PhysicsTest, RaysMeetAKinematicBodyWhereItIsAfterManySmallMoves) {
    // Small moves stay inside the body's broadphase box, where it is moved
    // on paper only until something looks at it: a ray must still meet the
    // body at the pose of the last step, at its leading tip and not behind.
    struct Case {
        const char* what;
        Vector3 size;
        Vector3 stepMove;      // per step
        float stepTurnY;       // degrees per step
        // Lies 0.05 inside the leading edge. Its y is not used for aiming: it is the expected hit
        // height, half the box's height.
        Vector3 tip;           // probed point, in the body's own frame
    };
    const Case cases[] = {
        {"sliding along x", {1, 1, 1}, {0.02f, 0, 0}, 0, {0.45f, 0.5f, 0}},
        {"sliding back along z", {1, 1, 1}, {0, 0, -0.03f}, 0, {0, 0.5f, -0.45f}},
        {"turning about its middle", {4, 0.2f, 0.2f}, {0, 0, 0}, 1.5f, {1.95f, 0.1f, 0}},
    };
    float x = 0;
    for (const Case& c : cases) {
        x += 50;  // each case far from the others
        BoxCollider* bar = Box(c.what, {x, 0, 0}, c.size);
        bar->gameObject()->AddComponent<Rigidbody>()->set_isKinematic(true);
        Step();
        for (int i = 1; i <= 40; ++i) {
            bar->transform()->SetPositionAndRotation(Vector3(x, 0, 0) + c.stepMove * static_cast<float>(i),
                                                     Quaternion::Euler(0, c.stepTurnY * i, 0));
            Step();
            // Aims at the pose set for this step. At 0.02 per step, a body three steps stale would
            // have its edge 0.06 back and the ray would pass it, so even a short lag shows.
            Vector3 tip = bar->transform()->TransformPoint(Vector3(c.tip.x, 0, c.tip.z));
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(Ray{tip + Vector3(0, 10, 0), {0, -1, 0}}, 20, hit))
                << c.what << ", step " << i << ": the ray missed the body's tip";
            EXPECT_EQ(hit.collider, bar) << c.what;
            EXPECT_NEAR(hit.point.y, c.tip.y, 1e-3f) << c.what << ", step " << i;
        }
    }
}

// Colliders on the cart and its child form one body under the cart's Rigidbody. The child's object
// hears only its own contacts, the cart hears those of both, and queries still name the collider
// that was hit.
TEST_F(PhysicsTest, ChildCollidersFormOneBodyAndReportToBothObjects) {
    Ground();
    GameObject* cart = Object("Cart", {0, 3, 0});
    auto* rb = cart->AddComponent<Rigidbody>();
    auto* cartLog = cart->AddComponent<ContactLog>();
    GameObject* wheel = Object("Wheel", {2, 2.5f, 0}, cart->transform());
    auto* wheelCollider = wheel->AddComponent<SphereCollider>();
    auto* wheelLog = wheel->AddComponent<ContactLog>();
    auto* body = cart->AddComponent<BoxCollider>();
    body->set_size({1, 1, 1});
    EXPECT_EQ(wheelCollider->attachedRigidbody(), rb);
    Step(120);
    EXPECT_EQ(wheel->transform()->parent(), cart->transform());
    EXPECT_LT(cart->transform()->position().y, 2.0f) << "the whole cart fell";
    EXPECT_GE(wheelLog->Count("enter Ground"), 1) << "the wheel's object hears its own contact";
    // Strictly more, because each entry of the wheel also reaches the cart and the cart's box adds
    // at least one of its own.
    EXPECT_GT(cartLog->Count("enter Ground"), wheelLog->Count("enter Ground"))
        << "the body's object hears the wheel's contacts and the box's";

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{wheel->transform()->position() + Vector3(0, 5, 0), {0, -1, 0}}, 10, hit));
    EXPECT_EQ(hit.collider, wheelCollider) << "a ray names the child collider";
    EXPECT_EQ(hit.rigidbody(), rb);
}

// Writing the transform of a dynamic body is a teleport: the pose changes, the velocity stays, and
// the step goes on from the new place. That gives 50 + 1 * 0.02 = 50.02.
TEST_F(PhysicsTest, DynamicBodyMovedFromCodeTeleportsKeepingItsVelocity) {
    Rigidbody* rb = Ball("Ball", {0, 0, 0}, false);
    rb->set_velocity({1, 0, 0});
    Step();
    rb->transform()->set_position({50, 0, 0});
    Step();
    EXPECT_NEAR(rb->transform()->position().x, 50.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
    rb->MovePosition({-5, 0, 0});
    // MovePosition shows in position() at once, before any step. The step after it adds the usual
    // 0.02 and ends at -4.98.
    EXPECT_EQ(rb->position(), Vector3(-5, 0, 0));
    Step();
    EXPECT_NEAR(rb->transform()->position().x, -4.98f, 1e-4f);
}

// The balls are made in the order C, A, B, so neither alphabetical nor reverse order fits the
// expected result. All three start at resting height and touch the ground from the first step,
// which puts their entries side by side.
TEST_F(PhysicsTest, CallbacksRunInColliderCreationOrder) {
    BoxCollider* ground = Ground();
    auto* log = ground->gameObject()->AddComponent<ContactLog>();
    Ball("C", {0, 0.5f, 0});
    Ball("A", {3, 0.5f, 0});
    Ball("B", {6, 0.5f, 0});
    Step(2);
    ASSERT_EQ(log->Count("enter"), 3);
    EXPECT_EQ(log->events[0], "enter C Player");
    EXPECT_EQ(log->events[1], "enter A Player");
    EXPECT_EQ(log->events[2], "enter B Player");
}

// The callback for A destroys B, deactivates C and marks A for destruction while contacts for B
// and C from the same step may still be waiting. Those must be dropped, not delivered for objects
// that are gone.
TEST_F(PhysicsTest, DestroyingOrDeactivatingInsideACallbackIsSafe) {
    BoxCollider* ground = Ground();
    auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
    Rigidbody* a = Ball("A", {0, 0.5f, 0});
    Rigidbody* b = Ball("B", {3, 0.5f, 0});
    Rigidbody* c = Ball("C", {6, 0.5f, 0});
    // Reads as false once the object is destroyed, which a raw pointer could not tell. B and C are
    // held raw: B is not touched after its destruction, and C merely goes inactive.
    Ref<GameObject> aRef(a->gameObject());
    GameObject* bObj = b->gameObject();
    GameObject* cObj = c->gameObject();
    auto* aLog = a->gameObject()->AddComponent<ContactLog>();
    aLog->onEnter = [&](const Collision&) {
        Object::DestroyImmediate(bObj);
        cObj->SetActive(false);
        // The deferred Destroy, because the function now running is stored in A's own ContactLog
        // and has to outlive this call.
        Object::Destroy(aRef.get());
    };
    Step(3);
    EXPECT_FALSE(aRef);
    EXPECT_EQ(groundLog->Count("enter A"), 1) << "the ground side of the pair was told first";
    EXPECT_EQ(groundLog->Count("stay A"), 0) << "nothing more once A is destroyed";
    EXPECT_EQ(groundLog->Count("enter B"), 0);
    EXPECT_EQ(groundLog->Count("enter C"), 0);
    // C was only inactive, so it returns at its old place on the ground and its contact is
    // reported then, for the first time.
    cObj->SetActive(true);
    Step(2);
    EXPECT_EQ(groundLog->Count("enter C"), 1);
}

// Two limbs hang from kinematic anchors by different joints. The test checks that the pivots hold,
// that the hinge keeps its plane, that joined bodies ignore each other, and that a joint goes and
// returns with its partner.
TEST_F(PhysicsTest, JointsHoldBodiesTogetherAndLetGoWhenDeactivated) {
    // A kinematic anchor with a dangling limb on a hinge and one on a cone twist.
    GameObject* root = Object("Root", {0, 10, 0});
    GameObject* anchor = Object("Anchor", {0, 10, 0}, root->transform());
    anchor->AddComponent<Rigidbody>()->set_isKinematic(true);
    anchor->AddComponent<SphereCollider>()->set_radius(0.2f);

    auto limb = [&](const std::string& name, const Vector3& pos) {
        GameObject* o = Object(name, pos, root->transform());
        o->AddComponent<Rigidbody>();
        auto* cap = o->AddComponent<CapsuleCollider>();
        cap->set_radius(0.2f);
        cap->set_height(1.6f);
        return o;
    };
    GameObject* hingeLimb = limb("HingeLimb", {0, 9, 0});
    auto* hinge = hingeLimb->AddComponent<HingeJoint>();
    // In the limb's own frame: one unit above its centre at y = 9 is y = 10, the anchor's
    // position. The joint therefore starts with no gap to pull shut.
    hinge->set_anchor({0, 1, 0});
    hinge->set_axis({0, 0, 1});
    hinge->set_connectedBody(anchor->GetComponent<Rigidbody>());

    GameObject* coneLimb = limb("ConeLimb", {3, 9, 0});
    GameObject* coneAnchor = Object("ConeAnchor", {3, 10, 0}, root->transform());
    coneAnchor->AddComponent<Rigidbody>()->set_isKinematic(true);
    auto* cone = coneLimb->AddComponent<CharacterJoint>();
    cone->set_anchor({0, 1, 0});
    cone->set_axis({0, -1, 0});
    cone->set_connectedBody(coneAnchor->GetComponent<Rigidbody>());
    // Give it a box to collide with; the connected capsule must not collide
    // with the anchor sphere (the default for jointed bodies).
    coneAnchor->AddComponent<SphereCollider>()->set_radius(0.6f);
    // The anchor's sphere reaches down to y = 9.4 and the capsule up to 9.8, so they overlap from
    // the start. An empty log later means that the pair is filtered out, not that the two never
    // met.
    auto* coneLog = coneLimb->AddComponent<ContactLog>();

    Step(100);
    EXPECT_EQ(world()->jointCount(), 2);
    // The joint's point on the limb in world space. Its distance from the anchor is how far the
    // joint has stretched.
    auto pivot = [](GameObject* o) { return o->transform()->TransformPoint({0, 1, 0}); };
    EXPECT_NEAR((pivot(hingeLimb) - Vector3(0, 10, 0)).magnitude(), 0.0f, 0.05f);
    EXPECT_NEAR((pivot(coneLimb) - Vector3(3, 10, 0)).magnitude(), 0.0f, 0.05f);
    EXPECT_TRUE(coneLog->events.empty()) << "jointed bodies do not collide by default";

    // A sideways push along x, across the hinge's z axis, makes the limb swing. It must stay in
    // the plane z = 0 with its pivot in place.
    hingeLimb->GetComponent<Rigidbody>()->set_velocity({4, 0, 0});
    Step(5);
    EXPECT_NEAR(hingeLimb->transform()->position().z, 0.0f, 1e-3f) << "a hinge about z keeps the limb in its plane";
    EXPECT_NEAR((pivot(hingeLimb) - Vector3(0, 10, 0)).magnitude(), 0.0f, 0.05f);

    anchor->SetActive(false);
    // The joint is gone as soon as either partner goes inactive, with no step needed. Here it is
    // the connected body that leaves, not the object carrying the joint.
    EXPECT_EQ(world()->jointCount(), 1);
    coneAnchor->SetActive(false);
    EXPECT_EQ(world()->jointCount(), 0);
    Step(30);
    // In 0.6 s of free fall the limb drops about 1.8 m from y = 9. A limb still held would stay
    // near 9.
    EXPECT_LT(coneLimb->transform()->position().y, 8.0f) << "free once its partner left";
    coneAnchor->SetActive(true);
    Step();
    // One joint, not two: the hinge's anchor is still inactive. Coming back takes a step, unlike
    // leaving.
    EXPECT_EQ(world()->jointCount(), 1);
}

TEST_F(PhysicsTest, ALimbLetGoOfAKinematicCarrierHangsFromWhereTheCarrierIsNow) {
    // A player's shoulder and arm: both kinematic, jointed, never touching
    // each other, carried along in small steps and then standing still.
    // When the arm goes limp it must hang from the shoulder where the
    // shoulder is now, not where its last big move left it.
    GameObject* root = Object("Root", {0, 10, 0});
    GameObject* shoulder = Object("Shoulder", {0, 10, 0}, root->transform());
    shoulder->AddComponent<Rigidbody>()->set_isKinematic(true);
    auto* ball = shoulder->AddComponent<SphereCollider>();
    ball->set_radius(0.2f);
    GameObject* arm = Object("Arm", {0, 9, 0}, root->transform());
    auto* armBody = arm->AddComponent<Rigidbody>();
    armBody->set_isKinematic(true);
    auto* cap = arm->AddComponent<CapsuleCollider>();
    cap->set_radius(0.2f);
    cap->set_height(1.6f);
    auto* cone = arm->AddComponent<CharacterJoint>();
    cone->set_anchor({0, 1, 0});
    cone->set_axis({0, -1, 0});
    cone->set_connectedBody(shoulder->GetComponent<Rigidbody>());
    // Shoulder and arm shapes can overlap at the joint. Without this the pair could touch, and the
    // set would no longer be one whose parts never meet.
    Physics::IgnoreCollision(ball, cap);
    Step();
    for (int i = 1; i <= 15; ++i) {
        // Moving the root carries both parts along, 0.02 per step and 0.3 m in all. The final
        // tolerance of 0.05 is smaller than three such moves, so a shoulder left behind by more
        // than that is noticed.
        root->transform()->set_position({0.02f * i, 10, 0});
        Step();
    }
    Step(3);  // standing still
    // From here on the arm is driven by the joint alone, so where it hangs shows where the world
    // believes the shoulder to be.
    armBody->set_isKinematic(false);
    Step(60);
    Vector3 pivot = arm->transform()->TransformPoint({0, 1, 0});
    EXPECT_NEAR((pivot - shoulder->transform()->position()).magnitude(), 0.0f, 0.05f)
        << "the arm hangs at x " << pivot.x << ", the shoulder is at x " << shoulder->transform()->position().x;
}

TEST_F(PhysicsTest, AJointedKinematicSetRunningInFromAfarMeetsWhatItReaches) {
    // A player's body and arm, kinematic and jointed, run at a ball from 30 m
    // away: far from everything they could touch they are not synced every
    // step, yet a ray on the way meets the body where it is, and the ball is
    // met and pushed along at about the runner's speed.
    struct Case {
        const char* what;
        float speed;  // m/s
    };
    const Case cases[] = {{"walking", 2.0f}, {"sprinting", 12.0f}};
    Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    float z = -100;
    for (const Case& c : cases) {
        z += 50;  // each case far from the others
        GameObject* root = Object(std::string(c.what) + " root", {-30, 0, z});
        GameObject* body = Object("Body", {-30, 1, z}, root->transform());
        body->AddComponent<Rigidbody>()->set_isKinematic(true);
        auto* box = body->AddComponent<BoxCollider>();
        box->set_size({0.6f, 1.6f, 0.6f});
        GameObject* arm = Object("Arm", {-30, 0.9f, z + 0.6f}, root->transform());
        arm->AddComponent<Rigidbody>()->set_isKinematic(true);
        auto* cap = arm->AddComponent<CapsuleCollider>();
        cap->set_radius(0.1f);
        cap->set_height(0.8f);
        auto* joint = arm->AddComponent<CharacterJoint>();
        joint->set_anchor({0, 0.4f, 0});
        joint->set_connectedBody(body->GetComponent<Rigidbody>());
        Physics::IgnoreCollision(box, cap);
        // Placed at x = 0, straight in the path of the body. The arm runs 0.6 to the side, so the
        // body's box is the part that meets the ball.
        Rigidbody* ball = Ball("Ball", {0, 0.5f, z});
        auto* log = ball->gameObject()->AddComponent<ContactLog>();
        Step(30);  // the ball settles
        float fastest = 0;
        bool rayChecked = false;
        // Runs until the root is 5 m past the ball's starting point. Walking covers 0.04 m per
        // step and needs about 875 steps, sprinting 0.24 and about 146.
        for (int i = 1; root->transform()->position().x < 5; ++i) {
            // Swinging the arm as it runs.
            root->transform()->set_position({-30 + c.speed * Time::kFixedDeltaTime * i, 0, z});
            arm->transform()->set_localRotation(Quaternion::Euler(30.0f * std::sin(0.3f * i), 0, 0));
            Step();
            fastest = std::max(fastest, ball->velocity().x);
            // Checked once, a little past half way, with the ball still some 15 m off. That is the
            // stretch in which the parts may skip steps, so the ray tests that queries see the
            // present pose all the same.
            if (!rayChecked && root->transform()->position().x > -15) {
                rayChecked = true;
                Vector3 top = body->transform()->position() + Vector3(0, 10, 0);
                RaycastHit hit;
                ASSERT_TRUE(Physics::Raycast(Ray{top, {0, -1, 0}}, 20, hit)) << c.what << ": the ray missed the body";
                EXPECT_EQ(hit.collider, box) << c.what;
                // The body's centre is at y = 1 and its box is 1.6 high, so the top is at 1.8.
                EXPECT_NEAR(hit.point.y, 1.8f, 1e-3f) << c.what;
            }
        }
        EXPECT_TRUE(rayChecked) << c.what;
        // One entry for the whole push: the ball must not be struck, lost and struck again on the
        // way.
        EXPECT_EQ(log->Count("enter Body"), 1) << c.what;
        EXPECT_GT(fastest, 0.8f * c.speed) << c.what << ": the ball was pushed along at the runner's speed";
    }
}

TEST_F(PhysicsTest, AJointedKinematicSetRestsBesideWhatCanNeverMeetItOnly) {
    // A standing player's body and arm, with something right beside them.
    // The set rests (its parts miss steps) only when the world's own filter
    // (kinds, layers, ignored pairs) keeps every one of its parts from ever
    // meeting that thing; anything that could meet a part keeps it awake.
    constexpr int kPartLayer = 8, kOtherLayer = 9;
    struct Case {
        const char* what;
        bool trigger;      // else a dynamic ball
        int layer;         // of the thing beside the set
        // 0 means none, 1 the body's box, 2 the box and the arm's capsule. One ignored part is not
        // enough to rest, because the arm could still meet the trigger.
        int ignoredParts;  // parts whose collider pair with it is ignored
        bool rests;
    };
    const Case cases[] = {
        {"nothing near", false, 0, 0, true},
        {"a trigger", true, 0, 0, false},
        {"a trigger on a layer the parts do not meet", true, kOtherLayer, 0, true},
        {"a trigger ignored by one part", true, 0, 1, false},
        {"a trigger ignored by every part", true, 0, 2, true},
        {"a ball on a layer the parts do not meet", false, kOtherLayer, 0, true},
        {"a ball", false, 0, 0, false},
    };
    // Set once and shared by all the cases. It concerns only the things placed on kOtherLayer,
    // while those on layer 0 can still meet the parts.
    Physics::IgnoreLayerCollision(kPartLayer, kOtherLayer);
    float x = -100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 30;
        GameObject* root = Object("Player", {x, 0, 0});
        GameObject* body = Object("Body", {x, 1, 0}, root->transform());
        body->set_layer(kPartLayer);
        body->AddComponent<Rigidbody>()->set_isKinematic(true);
        auto* box = body->AddComponent<BoxCollider>();
        box->set_size({0.6f, 1.6f, 0.6f});
        GameObject* arm = Object("Arm", {x + 0.5f, 1, 0}, root->transform());
        arm->set_layer(kPartLayer);
        arm->AddComponent<Rigidbody>()->set_isKinematic(true);
        auto* cap = arm->AddComponent<CapsuleCollider>();
        cap->set_radius(0.1f);
        cap->set_height(0.8f);
        // The joint ties body and arm into one set, which rests or stays awake as a whole.
        arm->AddComponent<CharacterJoint>()->set_connectedBody(body->GetComponent<Rigidbody>());
        Physics::IgnoreCollision(box, cap);
        GameObject* near = nullptr;
        if (std::string(c.what) != "nothing near") {
            // Its surface is about 0.7 m from the body's front face: near enough to matter, yet
            // not touching, so the result depends on what could meet and not on a contact.
            near = Object("Near", {x, 1, 1.5f});
            near->set_layer(c.layer);
            if (c.trigger) {
                auto* t = near->AddComponent<SphereCollider>();
                t->set_radius(0.5f);
                t->set_isTrigger(true);
                if (c.ignoredParts >= 1) Physics::IgnoreCollision(t, box);
                if (c.ignoredParts >= 2) Physics::IgnoreCollision(t, cap);
            } else {
                // Without gravity the ball stays beside the set for the steps that follow and does
                // not fall out of reach.
                near->AddComponent<Rigidbody>()->set_useGravity(false);
                near->AddComponent<SphereCollider>()->set_radius(0.5f);
            }
        }
        Step(6);
        // A part counts as resting when its body in the world has fallen more than one step
        // behind. Only the body is read, standing for the whole set.
        EXPECT_EQ(body->GetComponent<Rigidbody>()->body()->stepsBehind > 1, c.rests);
        Object::Destroy(root);
        if (near) Object::Destroy(near);
        Step();
    }
}

// Each case loads one bad setting and expects a ContentError whose path leads to the faulty value,
// so that a content author can find it in the file.
TEST_F(PhysicsTest, ContentSettingsAreCheckedWithTheirPath) {
    struct Case {
        const char* type;
        const char* json;
        // Points as deep as the fault allows. Index 3 with only three vertices is blamed on the
        // third triangle entry, "/triangles/2", while a min above its max is a conflict between
        // two fields and is blamed on "/limits" as a whole.
        const char* path;  // in the error
    };
    const Case cases[] = {
        {"Rigidbody", R"({"collisionDetection": "sometimes"})", "/collisionDetection"},
        {"Rigidbody", R"({"mass": 0})", "/mass"},
        {"CapsuleCollider", R"({"direction": 3})", "/direction"},
        {"MeshCollider", R"({"mesh": "teapot"})", "/mesh"},
        {"MeshCollider", R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 1, 3]})", "/triangles/2"},
        {"HingeJoint", R"({"limits": {"min": 10, "max": -10}})", "/limits"},
    };
    for (const Case& c : cases) {
        GameObject* o = game.scene().CreateGameObject("X");
        auto comp = ComponentRegistry::Create(c.type);
        ASSERT_TRUE(comp) << c.type;
        nlohmann::json j = nlohmann::json::parse(c.json);
        // The reader starts at "/components/0" as if the JSON were the first component of a
        // prefab, so that prefix must come before each path in the table.
        ComponentReader reader(RecordReader(j, "Prefabs/X.json", "/components/0"), o);
        try {
            comp->Load(reader);
            // Reached only when Load returns normally. Without it, a setting that was wrongly
            // accepted would let the case pass with nothing checked.
            ADD_FAILURE() << c.type << " accepted " << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.jsonPath(), std::string("/components/0") + c.path) << e.what();
        }
        Object::DestroyImmediate(o);
    }
}
