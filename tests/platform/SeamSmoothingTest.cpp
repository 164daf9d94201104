// The seam smoothing of the physics world (ground pieces laid end to end)
// and each behaviour of Bullet it relies on; see the design note at the top
// of src/platform/PhysicsWorld.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestEngine.h"
#include "platform/BoxCollider.h"
#include "platform/GameObject.h"
#include "platform/MeshCollider.h"
#include "platform/Rigidbody.h"
#include "platform/SphereCollider.h"
#include "platform/Time.h"

using namespace orvo;

namespace {

class SeamSmoothingTest : public ::testing::Test {
protected:
    TestEngine game;

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) game.engine().Frame(Time::kFixedDeltaTime);
    }
    GameObject* Object(const std::string& name, const Vector3& pos) {
        GameObject* o = game.scene().CreateGameObject(name);
        o->transform()->set_position(pos);
        return o;
    }
    Rigidbody* Ball(const Vector3& pos) {
        GameObject* o = Object("Ball", pos);
        auto* rb = o->AddComponent<Rigidbody>();
        o->AddComponent<SphereCollider>()->set_radius(0.5f);
        return rb;
    }
    BoxCollider* Box(const std::string& name, const Vector3& pos, const Vector3& size) {
        auto* box = Object(name, pos)->AddComponent<BoxCollider>();
        box->set_size(size);
        return box;
    }
    // Two level pieces with their tops at y = 0: the first ends at z = 10,
    // the second starts at `secondStart` (and rises by `step`).
    void Pieces(float x, float secondStart, float step = 0) {
        Box("First", {x, -0.5f, 0}, {10, 1, 20});
        Box("Second", {x, -0.5f + step, secondStart + 10.0f}, {12, 1, 20});
    }
    struct Roll {
        float highest = 0, lowest = 1e9f, endZ = 0;
    };
    // Rolls the ball along +z until it passes z = 25 (or 200 steps).
    Roll RollOn(Rigidbody* ball, float speed) {
        ball->set_velocity({0, 0, speed});
        ball->set_angularVelocity({speed / 0.5f, 0, 0});
        Roll r;
        for (int i = 0; i < 200 && ball->transform()->position().z < 25; ++i) {
            Step();
            r.highest = std::max(r.highest, ball->transform()->position().y);
            r.lowest = std::min(r.lowest, ball->transform()->position().y);
        }
        r.endZ = ball->transform()->position().z;
        return r;
    }
};

}  // namespace

// Bullet 1: one global callback for flagged objects, before the solver, with
// the box on either side of the pair (which side follows creation order).
// Bullet 3: a rolling ball keeps its manifold point from step to step,
// refreshed from the point's local points; mended world points with stale
// local points would be moved back to the edge (the ball then hops).
TEST_F(SeamSmoothingTest, BulletGivesTheBoxOnEitherSideAndRefreshesTheMendedPointFromItsLocalPoints) {
    struct Case { const char* what; bool ballFirst; float secondStart; };
    const Case cases[] = {
        {"boxes made first, end to end", false, 10.0f},
        {"ball made first, end to end", true, 10.0f},
        {"boxes made first, overlapping", false, 8.0f},
        {"ball made first, overlapping", true, 8.0f},
    };
    float x = 0;
    for (const Case& c : cases) {
        x += 100;
        Rigidbody* ball = nullptr;
        if (c.ballFirst) ball = Ball({x + 0.3f, 0.5f, 5.0f});
        Pieces(x, c.secondStart);
        if (!c.ballFirst) ball = Ball({x + 0.3f, 0.5f, 5.0f});
        Step();
        Roll r = RollOn(ball, 6.0f);
        EXPECT_GT(r.endZ, 12.0f) << c.what;
        EXPECT_LT(r.highest, 0.505f) << c.what << ": the ball hopped at the seam";
    }
}

// A ball left standing on the seam stays on it, at rest: the mended normal
// is straight up on both sides, so nothing pushes it off.
TEST_F(SeamSmoothingTest, ABallLeftStandingOnTheSeamStaysThere) {
    for (float secondStart : {10.0f, 8.0f}) {
        float x = secondStart * 50;
        Pieces(x, secondStart);
        const float seamZ = 10.0f;  // where the first piece ends
        Rigidbody* ball = Ball({x, 0.5f, seamZ});
        float highest = 0, lowest = 1e9f;
        for (int i = 0; i < 250; ++i) {  // five seconds
            Step();
            highest = std::max(highest, ball->transform()->position().y);
            lowest = std::min(lowest, ball->transform()->position().y);
        }
        Vector3 p = ball->transform()->position();
        EXPECT_NEAR(p.z, seamZ, 0.01f) << secondStart << ": nothing pushed it off the seam";
        EXPECT_NEAR(p.x, x, 0.01f) << secondStart;
        EXPECT_LT(highest, 0.505f) << secondStart;
        EXPECT_GT(lowest, 0.49f) << secondStart;
        EXPECT_LT(ball->velocity().magnitude(), 0.01f) << secondStart;
    }
}

// Bullet 4: the face is the box's half extents with its margin; the mended
// contact sits on that plane, so the ball neither sinks nor floats.
TEST_F(SeamSmoothingTest, TheMendedContactLiesOnTheFaceWithItsMargin) {
    Pieces(0, 10.0f);
    Rigidbody* ball = Ball({0.3f, 0.5f, 5.0f});
    Step(5);
    Roll r = RollOn(ball, 3.0f);
    EXPECT_GT(r.endZ, 12.0f);
    EXPECT_GT(r.lowest, 0.495f) << "the ball sank into the seam";
    EXPECT_LT(r.highest, 0.505f);
}

// A real edge stays an edge: a piece higher than the first is a kerb, and
// the ball meets its face, not a smoothed floor.
TEST_F(SeamSmoothingTest, APieceInAnotherPlaneKeepsItsEdge) {
    Pieces(0, 10.0f, 0.45f);  // the second piece's top 0.45 m up
    Rigidbody* ball = Ball({0.3f, 0.5f, 5.0f});
    Step();
    Roll r = RollOn(ball, 2.0f);
    EXPECT_LT(r.endZ, 10.0f) << "a kerb stops a slow ball";
}

// Bullet 2: a Rigidbody's colliders are compound children, which the
// smoothing leaves alone: the seam between a level piece and a kinematic
// box lying in the same plane is an edge, and the ball feels it.
TEST_F(SeamSmoothingTest, BoxesOfARigidbodyAreNotSmoothedGround) {
    float highestStatic = 0, highestKinematic = 0;
    for (bool kinematic : {false, true}) {
        float x = kinematic ? 100.0f : 0.0f;
        Box("First", {x, -0.5f, 0}, {10, 1, 20});
        BoxCollider* second = Box("Second", {x, -0.5f, 20.0f}, {12, 1, 20});
        if (kinematic) second->gameObject()->AddComponent<Rigidbody>()->set_isKinematic(true);
        Rigidbody* ball = Ball({x + 0.3f, 0.5f, 5.0f});
        Step();
        Roll r = RollOn(ball, 8.0f);
        (kinematic ? highestKinematic : highestStatic) = r.highest;
    }
    EXPECT_LT(highestStatic, 0.505f);
    EXPECT_GT(highestKinematic, highestStatic + 0.005f) << "the kinematic box's edge still kicks";
}

// Triangle meshes use Bullet's own internal edge utility: a ball rolls
// across the inner diagonal of a two-triangle plane without a hop.
TEST_F(SeamSmoothingTest, BulletsInternalEdgeUtilityMendsTheInnerEdgesOfAMesh) {
    GameObject* ground = Object("Mesh", {0, 0, 10});
    auto* mesh = ground->AddComponent<MeshCollider>();
    mesh->set_mesh("plane");
    mesh->set_size({30, 1, 30});
    // Across the plane at a quarter of its depth: whichever way its diagonal
    // runs, the ball crosses it at x = -3.75 or 3.75.
    Rigidbody* ball = Ball({-9.0f, 0.5f, 2.5f});
    Step();
    ball->set_velocity({6, 0, 0});
    ball->set_angularVelocity({0, 0, -12});
    float highest = 0;
    for (int i = 0; i < 150 && ball->transform()->position().x < 9; ++i) {
        Step();
        highest = std::max(highest, ball->transform()->position().y);
    }
    EXPECT_GT(ball->transform()->position().x, 4.0f) << "it crossed the diagonal";
    EXPECT_LT(highest, 0.505f);
}
