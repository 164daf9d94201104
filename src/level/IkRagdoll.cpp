/*
 * Drives an AI player that is either animated (Aim) or a physics ragdoll (Ik). Init gathers the
 * body parts first, because mode switches and contact callbacks loop over those lists. Show arms
 * the ball callback and returns the player to Idle and Aim; from there Update goes to Pursue by
 * distance, and Pursue ends in a save or a tackle. A contact or the tackle's timer then calls
 * OpenIK, which hands the body to physics. Recycle clears what is pending before the player
 * returns to the pool.
 */
#include "level/IkRagdoll.h"

#include "core/AudioManager.h"
#include "level/AIKit.h"
#include "level/IkRagdollColl.h"
#include "level/ObjectPool.h"
#include "level/OrvoSceneManager.h"
#include "level/PlayerScript.h"
#include "level/ToolMagazine.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/Physics.h"
#include "platform/Quaternion.h"
#include "platform/Ray.h"
#include "platform/Ref.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"
#include "platform/Transform.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(IkRagdoll)

namespace {
constexpr const char* kOpenIK = "OpenIK";
constexpr const char* kSaveMove = "IeSaveMove";

// Counts the steps up to root: 0 for root itself, 1 for its direct child. If root is not an
// ancestor, the count runs to the top of the tree.
int DepthBelow(const Transform* t, const Transform* root) {
    int d = 0;
    for (; t && t != root; t = t->parent()) ++d;
    return d;
}
}  // namespace

PlayerScript* IkRagdoll::_PlayerScript() const { return OrvoSceneManager::Instance()->_playerScript.get(); }

// --- set-up -------------------------------------------------------------

void IkRagdoll::Init() {
    rigidbodies.clear();
    ikRagdollColls.clear();
    Transform* root = transform();
    // The search starts at the root's children and looks at what lies below them, so a Rigidbody
    // on the root or directly under it is not a body part. MissingParts applies the same rule with
    // its depth of two.
    for (int i = 0; i < root->childCount(); ++i) GetRigidbodys(root->GetChild(i));
    _Animator = GetComponent<Animator>();
    IgnoreOwnContacts();
}

void IkRagdoll::GetRigidbodys(Transform* trm) {
    if (trm->childCount() == 0) return;
    for (int i = 0; i < trm->childCount(); ++i) {
        Transform* c = trm->GetChild(i);
        if (Rigidbody* rb = c->gameObject()->GetComponent<Rigidbody>()) {
            rigidbodies.push_back(rb);
            rb->set_collisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
            // Each body gets a relay that passes its contacts on to this player, so the two lists
            // fill in the same order.
            ikRagdollColls.push_back(c->gameObject()->AddComponent<IkRagdollColl>());
        }
        GetRigidbodys(c);
    }
}

void IkRagdoll::IgnoreOwnContacts() {
    std::vector<Collider*> colliders = GetComponentsInChildren<Collider>(true);
    // Starting j after i visits each pair once: 4 colliders make 6 calls. Parts of one player then
    // never push against each other.
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = i + 1; j < colliders.size(); ++j) Physics::IgnoreCollision(colliders[i], colliders[j]);
}

// Checks a template for the animation names and body parts the methods below rely on, and joins
// the gaps into one text such as "lacks A, B". An empty result means nothing was found missing.
std::string IkRagdoll::MissingParts(const GameObject* ai) {
    std::string missing;
    auto lack = [&missing](const std::string& what) { missing += (missing.empty() ? "lacks " : ", ") + what; };
    const Animator* animator = ai->GetComponent<Animator>();
    const AnimatorController* controller = animator ? animator->controller() : nullptr;
    if (!controller) {
        lack("an Animator with a controller on its root");
    } else {
        if (controller->FindState("Idle") < 0) lack("the animation state \"Idle\"");
        for (const char* trigger : {"Run", "Save", "SlideTackle"})
            if (controller->FindTrigger(trigger) < 0) lack(std::string("the animation trigger \"") + trigger + "\"");
    }
    int parts = 0;
    // A body without a collider anywhere below it is not counted, as it could never report a
    // contact.
    for (Rigidbody* rb : ai->transform()->gameObject()->GetComponentsInChildren<Rigidbody>(true))
        if (DepthBelow(rb->transform(), ai->transform()) >= 2 && rb->GetComponentInChildren<Collider>(true)) ++parts;
    if (parts == 0) lack("body parts (a Rigidbody with a collider) two or more levels below the root");
    return missing;
}

// --- level life ---------------------------------------------------------

void IkRagdoll::Show() {
    // The relays are parts of this player's own tree and go with it, so
    // they may hold the player itself (which keeps the callback small: a
    // placement stores nothing new on each part).
    SetIkRagdollCollsBallAction([this] { SetBallForce(); });
    // A player back from the pool is still in the state its last level ended in, often Att, in
    // which Update does nothing.
    AIAimManger(AI_AimState::Idle);
    OpenAim();
    // The role is set for this placement by now; a pooled player may have
    // been the keeper last level.
    if (AIKit* kit = GetComponent<AIKit>()) kit->Wear(_AICharacter);
    // Without a ball there is nothing to face, and the player keeps its present rotation.
    if (PlayerScript* ball = _PlayerScript())
        transform()->set_rotation(
            Quaternion::LookRotation(ball->transform()->position() - transform()->position(), Vector3::up()));
}

void IkRagdoll::Recycle() {
    // Contact actions go before the player reaches the pool, so a save or tackle from this level
    // cannot fire in the next.
    SetIkRagdollCollsAction();
    // A tackle's pending collapse must not reach the player in its next level.
    CancelInvoke(kOpenIK);
    ObjectPool::Instance()->RecycleAI(this);
}

// --- state machine ------------------------------------------------------

void IkRagdoll::AIAimManger(AI_AimState i_AimState) {
    // Staying in a state must not restart its animation or set the "Run" trigger again.
    if (i_AimState == _AI_AimState) return;
    _AI_AimState = i_AimState;
    // The state has already changed here, so a player without an Animator still pursues and
    // tackles.
    if (!_Animator) return;
    if (i_AimState == AI_AimState::Pursue) _Animator->SetTrigger("Run");
    else if (i_AimState == AI_AimState::Idle) _Animator->Play("Idle");
}

void IkRagdoll::Update() {
    // A ragdoll is left to physics. Att matches neither branch below, so a save or tackle runs on
    // undisturbed.
    if (!OrvoSceneManager::Instance()->IsPlay() || _AIState != AIState::Aim || !_PlayerScript()) return;
    if (_AI_AimState == AI_AimState::Pursue) PursueDetection();
    else if (_AI_AimState == AI_AimState::Idle) IdleDetection();
}

void IkRagdoll::FixedUpdate() { SleepWhenAtRest(Time::deltaTime()); }

void IkRagdoll::SleepWhenAtRest(float dt) {
    // The first body stands for all of them, since they are put to sleep together below. Clearing
    // the timer makes a woken ragdoll earn its full rest time again.
    if (_AIState != AIState::Ik || rigidbodies.empty() || rigidbodies.front()->IsSleeping()) {
        restSeconds_ = 0;
        return;
    }
    for (Rigidbody* rb : rigidbodies) {
        // One part above either limit restarts the count, so the whole body must be still without
        // a break. Comparing squares saves a root per part.
        if (rb->velocity().sqrMagnitude() > kRestSpeed * kRestSpeed ||
            rb->angularVelocity().sqrMagnitude() > kRestSpin * kRestSpin) {
            restSeconds_ = 0;
            return;
        }
    }
    restSeconds_ += dt;
    if (restSeconds_ < kRestSeconds) return;
    for (Rigidbody* rb : rigidbodies) rb->Sleep();
    restSeconds_ = 0;
}

void IkRagdoll::IdleDetection() {
    if (Vector3::Distance(_PlayerScript()->transform()->position(), transform()->position()) < kWakeDistance)
        AIAimManger(AI_AimState::Pursue);
}

void IkRagdoll::PursueDetection() {
    Transform* ball = _PlayerScript()->transform();
    const Vector3 ballPos = ball->position();
    const Vector3 own = transform()->position();
    if (_AICharacter == AICharacter::Goalie) {
        // Where the ball's line meets the plane one unit behind the keeper.
        Ray ray{ballPos, ball->forward()};
        Vector3 normal = transform()->forward();
        Vector3 point = own - transform()->forward();
        Vector3 hit;
        bool ok = ToolMagazine::intersectionOfRayAndFace(ray, normal, point, hit);
        // A save needs the ball more than one unit above the keeper's origin and its line passing
        // within reach; with the keeper at height 0, a ball at 0.8 is left to the tackle.
        if (ok && ballPos.y > own.y + 1.0f && Vector3::Distance(hit, own) < kSaveReach) {
            if (hit.x < own.x) hit.x = -hit.x;
            hit.y = Mathf::Clamp(hit.y, 0.0f, 1.0f);
            OnSave(hit);
            return;
        }
        // The first look that gives no save turns the keeper into a field player until the role is
        // set again, and this same frame goes on to tackle or run. The kit is unaffected because
        // only Show calls Wear.
        _AICharacter = AICharacter::Footballer;
    }
    if (Vector3::Distance(ballPos, own) < kTackleDistance) OnSlideTackle(ballPos);
    else Move();
}

void IkRagdoll::Move() {
    Transform* t = transform();
    Vector3 here = t->position();
    Vector3 d = _PlayerScript()->transform()->position() - here;
    // Dropping the height keeps the runner upright and at its own level, even under a high ball.
    Vector3 flat(d.x, 0.0f, d.z);
    // Straight below the ball there is no heading to take: keep the last one.
    Quaternion heading = flat.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(flat, Vector3::up()) : t->rotation();
    // Turn, then step along the new heading (one change of the whole body).
    t->SetPositionAndRotation(here + heading * Vector3::forward() * Speen * Time::deltaTime(), heading);
}

// --- save and tackle ----------------------------------------------------

void IkRagdoll::OnSave(const Vector3& v) {
    // Set directly, because AIAimManger starts animations only for Pursue and Idle.
    _AI_AimState = AI_AimState::Att;
    if (_Animator) _Animator->SetTrigger("Save");
    Ref<IkRagdoll> self(this);
    SetIkRagdollCollsAction([self] {
        if (!self) return;
        self->OpenIK();
        self->StopCoroutine(kSaveMove);
    });
    Log::Info("AI扑救转向");
    // Forward plus up tips the facing 45 degrees upward: (0, 0, 1) becomes the direction of (0, 1,
    // 1). The point v serves as the up hint and so decides which way the body leans, and
    // IeSaveMove flies along that lean.
    transform()->set_rotation(Quaternion::LookRotation(transform()->forward() + Vector3::up(), v));
    StartCoroutine(kSaveMove, IeSaveMove());
}

Routine IkRagdoll::IeSaveMove() {
    // The bodies stay kinematic for the rest of this frame, while the turn and the trigger take
    // effect.
    co_await NextFrame{};
    // The dive flies on the bodies while the animation keeps posing them.
    SetRigidbodieIsKinematic(false);
    // OpenIK ends the dive by changing the mode, so it also stops when the ball's contact, which
    // does not stop the coroutine by name, caused the collapse.
    while (_AIState != AIState::Ik) {
        transform()->set_position(transform()->position() + transform()->up() * kDiveSpeed * Time::deltaTime());
        co_await NextFrame{};
    }
}

void IkRagdoll::OnSlideTackle(const Vector3& v) {
    AudioManager::Instance()->Play("SlideTackle");
    _AI_AimState = AI_AimState::Att;
    if (_Animator) _Animator->SetTrigger("SlideTackle");
    Ref<IkRagdoll> self(this);
    SetIkRagdollCollsAction([self] {
        if (self) self->OpenIK();
    });
    // A tackle that touches nothing still collapses after kTackleSeconds. Contact and timer may
    // both arrive; OpenIK ignores the later one.
    Invoke(kOpenIK, kTackleSeconds, [self] {
        if (self) self->OpenIK();
    });
}

// --- modes --------------------------------------------------------------

void IkRagdoll::OpenIK() {
    // Several parts can touch in the same step, so repeated calls are normal and must do nothing.
    if (_AIState == AIState::Ik) return;
    _AIState = AIState::Ik;
    if (_Animator) _Animator->set_enabled(false);
    // The Animator is off by now, so it no longer poses the bodies that physics takes over.
    SetRigidbodieIsKinematic(false);
    SetIkRagdollCollsAction();
    // Drops the tackle's timer when a contact came first.
    CancelInvoke();
}

void IkRagdoll::OpenAim() {
    if (_AIState == AIState::Aim) return;
    _AIState = AIState::Aim;
    if (_Animator) _Animator->set_enabled(true);
    // Kinematic bodies follow the animation instead of falling under gravity.
    SetRigidbodieIsKinematic(true);
}

void IkRagdoll::SetBallForce() {
    // The collapse comes before the ball is looked up, so it happens even without one.
    OpenIK();
    PlayerScript* ball = _PlayerScript();
    if (!ball) return;
    // Points from the ball to the player along the ground: a player at (3, 0, 4) and a ball at (0,
    // 2, 0) give (0.6, 0, 0.8).
    Vector3 d = transform()->position() - ball->transform()->position();
    d.y = 0.0f;
    ball->GetAIFoece(d.normalized());
}

// --- body parts ---------------------------------------------------------

void IkRagdoll::SetRigidbodieIsKinematic(bool A) {
    for (Rigidbody* rb : rigidbodies) rb->set_isKinematic(A);
}

void IkRagdoll::SetRigidbodieGravity(bool A) {
    for (Rigidbody* rb : rigidbodies) rb->set_useGravity(A);
}

void IkRagdoll::SetIkRagdollCollsAction(std::function<void()> action) {
    // Every part gets the same action, so whichever one touches first sets it off.
    for (IkRagdollColl* c : ikRagdollColls) c->Add(action);
}

void IkRagdoll::SetIkRagdollCollsBallAction(std::function<void()> action) {
    for (IkRagdollColl* c : ikRagdollColls) c->AddBallAction(action);
}

void IkRagdoll::SetIkRagdollCollsAction() {
    // Called without an argument, the method disarms the parts instead; OpenIK and Recycle depend
    // on this form.
    for (IkRagdollColl* c : ikRagdollColls) c->Remove();
}
