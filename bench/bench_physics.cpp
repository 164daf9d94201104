// Cost of one physics step (world step, transform sync and contact
// callbacks) with the load a busy level carries: 12 ragdoll-like players of
// 11 capsules and 10 joints (6 cone twists, 4 hinges) each, a ball and the
// pitch. Three situations:
//   Animated   players kinematic and running (their roots move every step),
//              the ball rolling: the usual state during play;
//   Collapsing players dynamic and kept awake: the worst case;
//   Settled    players dynamic, lying still, allowed to sleep.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/CharacterJoint.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/HingeJoint.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"
#include "platform/SphereCollider.h"
#include "platform/Time.h"

using namespace orvo;

namespace {

// One row of the figure table that BuildPlayer reads from top to bottom. A parent's row must come
// before its children's, because the parent is looked up among the objects already made; a row
// whose parent is not found would hang from the armature, which has no Rigidbody to joint to.
struct Part {
    const char* name;
    const char* parent;  // joint partner, also the transform parent
    Vector3 offset;      // from the parent
    // Half of the capsule's straight part, without the round caps.
    float halfLength;
    bool hinge;
};

// A simple standing figure, the hips 1 unit above its feet.
const Part kParts[] = {
    {"Hips", nullptr, {0, 1.0f, 0}, 0.15f, false},
    {"Spine", "Hips", {0, 0.35f, 0}, 0.2f, false},
    {"Head", "Spine", {0, 0.45f, 0}, 0.12f, false},
    {"UpperArmL", "Spine", {-0.3f, 0.25f, 0}, 0.15f, false},
    {"UpperArmR", "Spine", {0.3f, 0.25f, 0}, 0.15f, false},
    {"LowerArmL", "UpperArmL", {0, -0.3f, 0}, 0.14f, true},
    {"LowerArmR", "UpperArmR", {0, -0.3f, 0}, 0.14f, true},
    {"UpperLegL", "Hips", {-0.12f, -0.1f, 0}, 0.2f, false},
    {"UpperLegR", "Hips", {0.12f, -0.1f, 0}, 0.2f, false},
    {"LowerLegL", "UpperLegL", {0, -0.45f, 0}, 0.2f, true},
    {"LowerLegR", "UpperLegR", {0, -0.45f, 0}, 0.2f, true},
};

struct Player {
    GameObject* root = nullptr;
    std::vector<Rigidbody*> bodies;
};

// Builds one figure with its root at the given point. The parts are nested transforms, so moving
// the root carries all eleven along; bodies keeps them in table order, hips first.
Player BuildPlayer(Scene& scene, const Vector3& at) {
    Player p;
    p.root = scene.CreateGameObject("AI");
    p.root->transform()->set_position(at);
    GameObject* armature = scene.CreateGameObject("Armature", p.root->transform());
    std::vector<GameObject*> made;
    for (const Part& part : kParts) {
        GameObject* parent = armature;
        // Part names are unique within the table, so at most one object matches. The hips name no
        // parent and stay under the armature.
        for (GameObject* m : made)
            if (part.parent && m->name() == part.parent) parent = m;
        GameObject* o = scene.CreateGameObject(part.name, parent->transform());
        o->transform()->set_localPosition(part.offset);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->set_mass(5);
        rb->set_collisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
        auto* cap = o->AddComponent<CapsuleCollider>();
        cap->set_radius(0.08f);
        // The height includes both caps, twice the 0.08 radius: the hips' 0.15 gives 0.3 + 0.16 =
        // 0.46.
        cap->set_height(part.halfLength * 2 + 0.16f);
        // A part placed below its parent hangs from its own origin, where the joint is. A lower
        // leg (offset y -0.45, half length 0.2) gets its centre at -0.2; the others are centred on
        // their origin.
        cap->set_center({0, part.offset.y < 0 ? -part.halfLength : 0.0f, 0});
        // The joint sits on the child and connects to the parent's body, so the hips have none and
        // eleven parts make ten joints.
        if (part.parent) {
            Joint* j = nullptr;
            if (part.hinge) {
                auto* h = o->AddComponent<HingeJoint>();
                h->set_useLimits(true);
                h->set_limits({-90, 0});
                j = h;
            } else {
                j = o->AddComponent<CharacterJoint>();
            }
            j->set_connectedBody(parent->GetComponent<Rigidbody>());
        }
        made.push_back(o);
        p.bodies.push_back(rb);
    }
    return p;
}

// Owns the engine and steps its physics world directly, so a timed step leaves out the rest of an
// engine frame.
class Pitch {
public:
    explicit Pitch(bool kinematicPlayers) {
        engine_ = std::make_unique<Engine>();
        Scene& s = engine_->scene();
        GameObject* ground = s.CreateGameObject("Ground");
        ground->set_tag("Plane");
        // The box is 1 thick, so its top lies at y = 0, the level of the players' roots.
        ground->transform()->set_position({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->set_size({200, 1, 200});
        for (int i = 0; i < 12; ++i) {
            // Four columns by three rows; the integer division picks the row. Player 5 stands at x
            // = 1 * 6 - 9 = -3, z = 1 * 8 = 8.
            Player p = BuildPlayer(s, {(i % 4) * 6.0f - 9, 0, (i / 4) * 8.0f});
            for (Rigidbody* rb : p.bodies) rb->set_isKinematic(kinematicPlayers);
            players_.push_back(p);
        }
        GameObject* b = s.CreateGameObject("Ball");
        b->set_tag("Player");
        b->transform()->set_position({0, 0.5f, -10});
        ball_ = b->AddComponent<Rigidbody>();
        ball_->set_drag(0.82f);
        ball_->set_collisionDetectionMode(CollisionDetectionMode::Continuous);
        b->AddComponent<SphereCollider>()->set_rollingFriction(0.02f);
        // Starts the ball at z = -10 toward the rows, along x = 0, midway between the columns at
        // -3 and 3.
        ball_->set_velocity({0, 0, 6});
        world_ = engine_->FindSystem<PhysicsWorld>();
    }

    void Step() { world_->OnFixedStep(Time::kFixedDeltaTime); }
    void RunPlayers() {
        // Moves the roots at 8 units a second. Only the transforms change here; the next Step has
        // to carry them over to the bodies, which is part of the cost measured.
        for (Player& p : players_) p.root->transform()->Translate({0, 0, 8 * Time::kFixedDeltaTime}, Space::World);
    }
    void WakeAll() {
        for (Player& p : players_)
            for (Rigidbody* rb : p.bodies) rb->WakeUp();
    }
    int Sleeping() {
        int n = 0;
        for (Player& p : players_)
            for (Rigidbody* rb : p.bodies) n += rb->IsSleeping() ? 1 : 0;
        return n;
    }
    Rigidbody* ball() { return ball_; }
    PhysicsWorld* world() { return world_; }

private:
    std::unique_ptr<Engine> engine_;
    std::vector<Player> players_;
    Rigidbody* ball_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

void BM_StepAnimated(benchmark::State& state) {
    Pitch pitch(true);
    for (int i = 0; i < 10; ++i) pitch.Step();
    long n = 0;
    for (auto _ : state) {
        pitch.RunPlayers();
        pitch.Step();
        // Drag slows the ball, so its speed is renewed every 200 steps to keep it rolling however
        // many iterations run. Its position is not reset.
        if (++n % 200 == 0) pitch.ball()->set_velocity({0, 0, 6});
    }
    state.counters["bodies"] = pitch.world()->bodyCount();
    state.counters["joints"] = pitch.world()->jointCount();
}
// Each repetition calls the function again with a fresh pitch, and only the statistics over the
// seven are printed.
BENCHMARK(BM_StepAnimated)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_StepCollapsing(benchmark::State& state) {
    Pitch pitch(false);
    for (int i = 0; i < 10; ++i) pitch.Step();
    for (auto _ : state) {
        // Waking comes before each step so no body sits the step out asleep. It runs inside the
        // timed loop, so its small cost counts too.
        pitch.WakeAll();
        pitch.Step();
    }
    state.counters["bodies"] = pitch.world()->bodyCount();
}
BENCHMARK(BM_StepCollapsing)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_StepSettled(benchmark::State& state) {
    Pitch pitch(false);
    for (int i = 0; i < 500; ++i) pitch.Step();  // 10 s to collapse and fall asleep
    for (auto _ : state) pitch.Step();
    state.counters["bodies"] = pitch.world()->bodyCount();
    // Shows whether the players really came to rest: at most 12 * 11 = 132, the ball not included.
    state.counters["sleeping"] = pitch.Sleeping();
}
BENCHMARK(BM_StepSettled)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
