// The AI players' share of a frame, headless: a dense level in play with
// every AI player awake and running, against the same Bullet bodies stepped
// bare in a btDiscreteDynamicsWorld built here from the very shapes, masses
// and joints of the level. Two levels: 16 (the layout Panl12, the funnel: a
// keeper and six footballers, 77 body parts; level 14 before the ladder was
// ordered again), the one measured from the start, and 24
// (Panl19: a keeper and nine footballers, the densest of the twenty
// layouts). The bare world's running parts take the poses the game's
// animation gave them in the same frame (copied outside the timing), so both
// simulate the same motion. Both run interleaved in one loop; the counters
// give the median frame of each in microseconds and their ratio (engine and
// game over bare Bullet).
//
//   build/<dir>/bench_ai --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "BenchGame.h"
#include "core/GameTools.h"
#include "level/IkRagdoll.h"
#include "level/ObjectPool.h"
#include "level/OrvoSceneManager.h"
#include "level/PlayerScript.h"
#include "platform/CharacterJoint.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/HingeJoint.h"
#include "platform/Mathf.h"
#include "platform/Physics.h"
#include "platform/PhysicsBody.h"
#include "platform/Rigidbody.h"
#include "platform/Transform.h"

using namespace orvo;

namespace {

using bench::kFrame;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

// The real game from its first scene, the level in play, every AI
// player woken and running at a ball held high and far beyond the goal (out
// of reach, so nobody tackles or dives, and they run side by side).
class Game : public bench::BenchGame {
public:
    explicit Game(int levelNumber) {
        Play(levelNumber);
        PlayerScript* ball = level()->_playerScript.get();
        ball->mainRigidbody->set_isKinematic(true);
        ball->transform()->SetPositionAndRotation(Vector3(-10, 40, 5000), Quaternion::identity());
        for (const Ref<IkRagdoll>& ai : level()->PlacedAI()) ai->AIAimManger(AI_AimState::Pursue);
        engine().RunFrames(30, kFrame);  // into the run cycle
    }
    // Every AI player collapsed and left to come to rest.
    void Collapse() {
        for (const Ref<IkRagdoll>& ai : level()->PlacedAI()) ai->OpenIK();
        engine().RunFrames(600, kFrame);
    }
    int SleepingParts() {
        int n = 0;
        for (const Ref<IkRagdoll>& ai : level()->PlacedAI())
            for (Rigidbody* rb : ai->rigidbodies) n += rb->IsSleeping() ? 1 : 0;
        return n;
    }
    bool AllRunning() {
        for (const Ref<IkRagdoll>& ai : level()->PlacedAI())
            if (ai->_AIState != AIState::Aim || ai->_AI_AimState != AI_AimState::Pursue) return false;
        return true;
    }
};

// The level's Bullet bodies again, in a world of their own: the same shape
// objects, poses, masses, surfaces and continuous-collision settings, the
// same joints with their limits, the AI parts kinematic.
class BareWorld {
public:
    explicit BareWorld(Game& game) {
        // The game's world lets a running player that nothing comes near
        // rest on paper: its Bullet poses stay behind its transforms for a
        // few steps. A ray brings every body back to its transform, so the
        // copies (and the offsets of the running parts below) start from
        // where the game's bodies are, not from where one of them last was.
        RaycastHit unused;
        Physics::Raycast(Ray{Vector3(0, 1000, 0), Vector3(0, 1, 0)}, 1.0f, unused);
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.getPairCache()->setOverlapFilterCallback(&ownParts_);
        std::map<PhysicsBody*, btRigidBody*> copies;
        for (GameObject* root : game.engine().scene().roots())
            for (Collider* c : root->transform()->gameObject()->GetComponentsInChildren<Collider>())
                if (PhysicsBody* b = c->body(); b && b->inWorld && !copies.count(b)) copies[b] = Copy(*b->object());
        for (GameObject* root : game.engine().scene().roots()) {
            for (CharacterJoint* j : root->transform()->gameObject()->GetComponentsInChildren<CharacterJoint>())
                Join(j, copies);
            for (HingeJoint* j : root->transform()->gameObject()->GetComponentsInChildren<HingeJoint>()) Join(j, copies);
        }
        // A player's own parts never meet (as IkRagdoll sets up).
        int owner = 0;
        for (const Ref<IkRagdoll>& ai : game.level()->PlacedAI()) {
            ++owner;
            for (Rigidbody* rb : ai->rigidbodies)
                if (copies.count(rb->body())) copies[rb->body()]->setUserIndex(owner);
        }
        // The running parts, with the offset of each body's centre of mass
        // from its object's pose.
        for (const Ref<IkRagdoll>& ai : game.level()->PlacedAI())
            for (Rigidbody* rb : ai->rigidbodies) {
                auto it = copies.find(rb->body());
                if (it == copies.end()) continue;
                if (!rb->isKinematic()) continue;
                btTransform pose(ToBt(rb->rotation()), ToBt(rb->position()));
                runners_.push_back({rb, it->second, pose.inverse() * it->second->getWorldTransform()});
            }
    }
    ~BareWorld() {
        for (auto& c : constraints_) world_.removeConstraint(c.get());
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
    }

    // The poses the game's animation gave the running parts this frame.
    void FollowGame() {
        for (const Runner& r : runners_) {
            btTransform pose(ToBt(r.part->rotation()), ToBt(r.part->position()));
            motions_[r.body]->setWorldTransform(pose * r.centreOfMass);
        }
    }
    void Frame() { world_.stepSimulation(kFrame, 1, 0.02f); }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int SleepingBodies() const {
        int n = 0;
        for (auto& b : bodies_) n += b->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
        return n;
    }
    int jointCount() const { return static_cast<int>(constraints_.size()); }

private:
    struct Runner {
        Rigidbody* part;
        btRigidBody* body;
        btTransform centreOfMass;
    };

    btRigidBody* Copy(const btRigidBody& src) {
        auto motion = std::make_unique<btDefaultMotionState>(src.getWorldTransform());
        float mass = src.getInvMass() > 0 ? 1.0f / src.getInvMass() : 0.0f;
        btRigidBody::btRigidBodyConstructionInfo info(mass, motion.get(), const_cast<btCollisionShape*>(src.getCollisionShape()),
                                                      mass > 0 ? src.getLocalInertia() : btVector3(0, 0, 0));
        info.m_friction = src.getFriction();
        info.m_restitution = src.getRestitution();
        info.m_rollingFriction = src.getRollingFriction();
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(src.getCollisionFlags());
        body->setCcdMotionThreshold(src.getCcdMotionThreshold());
        body->setCcdSweptSphereRadius(src.getCcdSweptSphereRadius());
        body->setSleepingThresholds(src.getLinearSleepingThreshold(), src.getAngularSleepingThreshold());
        if (body->isKinematicObject()) body->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(body.get());
        btRigidBody* raw = body.get();
        motions_[raw] = motion.get();
        bodies_.push_back(std::move(body));
        motionStore_.push_back(std::move(motion));
        return raw;
    }

    // The joint frame at the anchor, x along the joint's axis, in each
    // body's own frame.
    void Join(Joint* j, const std::map<PhysicsBody*, btRigidBody*>& copies) {
        Rigidbody* a = j->GetComponent<Rigidbody>();
        Rigidbody* b = j->connectedBody();
        if (!a || !b || !copies.count(a->body()) || !copies.count(b->body())) return;
        btRigidBody* ba = copies.at(a->body());
        btRigidBody* bb = copies.at(b->body());
        Vector3 axis = j->transform()->TransformDirection(j->axis()).normalized();
        Quaternion frame = Quaternion::FromToRotation(dynamic_cast<HingeJoint*>(j) ? Vector3::forward() : Vector3::right(), axis);
        btTransform world(ToBt(frame), ToBt(j->transform()->TransformPoint(j->anchor())));
        btTransform fa = ba->getWorldTransform().inverse() * world;
        btTransform fb = bb->getWorldTransform().inverse() * world;
        std::unique_ptr<btTypedConstraint> c;
        if (auto* cj = dynamic_cast<CharacterJoint*>(j)) {
            auto cone = std::make_unique<btConeTwistConstraint>(*ba, *bb, fa, fb);
            cone->setLimit(cj->swing1Limit() * Mathf::Deg2Rad, cj->swing2Limit() * Mathf::Deg2Rad,
                           (cj->highTwistLimit() - cj->lowTwistLimit()) * 0.5f * Mathf::Deg2Rad);
            c = std::move(cone);
        } else if (auto* hj = dynamic_cast<HingeJoint*>(j)) {
            auto hinge = std::make_unique<btHingeConstraint>(*ba, *bb, fa, fb);
            if (hj->useLimits()) hinge->setLimit(hj->limits().min * Mathf::Deg2Rad, hj->limits().max * Mathf::Deg2Rad);
            c = std::move(hinge);
        }
        if (!c) return;
        world_.addConstraint(c.get(), true);
        constraints_.push_back(std::move(c));
    }

    // Bullet's own group test plus: parts of one player never meet.
    struct OwnParts : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            int a = static_cast<btCollisionObject*>(p0->m_clientObject)->getUserIndex();
            int b = static_cast<btCollisionObject*>(p1->m_clientObject)->getUserIndex();
            return a <= 0 || a != b;
        }
    };

    OwnParts ownParts_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btDefaultMotionState>> motionStore_;
    std::map<btRigidBody*, btDefaultMotionState*> motions_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
    std::vector<Runner> runners_;
};

// First argument 0: every AI player awake and running; 1: every one a
// ragdoll at rest on the pitch (both worlds settle first). Second: the level.
void BM_AIFrameAgainstBareBullet(benchmark::State& state) {
    const bool collapsed = state.range(0) == 1;
    Game game(static_cast<int>(state.range(1)));
    if (!game.AllRunning()) {
        state.SkipWithError("the AI players are not all running");
        return;
    }
    if (collapsed) game.Collapse();
    BareWorld bare(game);
    if (collapsed)
        for (int i = 0; i < 600; ++i) bare.Frame();
    std::vector<double> ours, bullet;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        game.engine().Frame(kFrame);
        auto t1 = std::chrono::steady_clock::now();
        bare.FollowGame();
        auto t2 = std::chrono::steady_clock::now();
        bare.Frame();
        auto t3 = std::chrono::steady_clock::now();
        ours.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        bullet.push_back(std::chrono::duration<double, std::micro>(t3 - t2).count());
    }
    if (!collapsed && !game.AllRunning()) state.SkipWithError("an AI player stopped running during the run");
    double o = Median(ours), b = Median(bullet);
    state.counters["frame_us"] = o;
    state.counters["bare_bullet_us"] = b;
    state.counters["ratio"] = b > 0 ? o / b : 0;
    state.counters["bodies"] = bare.bodyCount();
    state.counters["joints"] = bare.jointCount();
    state.counters["ai"] = static_cast<double>(game.level()->PlacedAI().size());
    state.counters["sleeping_parts"] = game.SleepingParts();
    state.counters["bare_sleeping"] = bare.SleepingBodies();
}
BENCHMARK(BM_AIFrameAgainstBareBullet)
    ->Args({0, 16})
    ->Args({1, 16})
    ->Args({0, 24})
    ->Args({1, 24})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
