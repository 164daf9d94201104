/*
 * Turns touch input into forces on the ball's rigidbody and tracks whether the ball rolls, waits
 * after a launch or flies. Update samples the touch into the swipe, flick and phase fields, and
 * FixedUpdate acts on them through OperationManage. The collision callbacks maintain isCollPanl,
 * while IsWaitFly blocks control between a launch and the change to Fly. Init must come before the
 * other calls that use the body or the trails, since they do so without a null check.
 */
#include "level/PlayerScript.h"

#include <cmath>

#include "core/AudioManager.h"
#include "core/GameTools.h"
#include "level/ObjectPool.h"
#include "level/OrvoSceneManager.h"
#include "level/ToolMagazine.h"
#include "platform/Collider.h"
#include "platform/Collision.h"
#include "platform/ComponentRegistry.h"
#include "platform/DebugDraw.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/Quaternion.h"
#include "platform/Rigidbody.h"
#include "platform/TrailRenderer.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(PlayerScript)

namespace {
// Falling speed is never capped: the lower bound is the most negative
// 32-bit integer as a float.
constexpr float kNoFallCap = -2147483648.0f;
constexpr const char* kPlaneTag = "Plane";

Vector3 Lift(const Vector2& t) { return {t.x, 0.0f, t.y}; }

// The game's "equal" for vectors: squared distance below 1e-10.
bool SameVector(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }

// The caps hold per axis, not for the combined speed: with both at 5, a velocity of (5, 0, 5)
// passes unchanged although its length is about 7.07. They must not be negative, which is why the
// steering code passes absolute values.
Vector3 CapVelocity(const Vector3& vel, float capX, float capZ) {
    return {Mathf::Clamp(vel.x, -capX, capX),
            Mathf::Clamp(vel.y, kNoFallCap, static_cast<float>(GameTools::MaxUp())),
            Mathf::Clamp(vel.z, -capZ, capZ)};
}

TrailRenderer* TrailOn(Transform* root, const char* child) {
    Transform* t = root->Find(child);
    return t ? t->gameObject()->GetComponent<TrailRenderer>() : nullptr;
}
}  // namespace

// Collects every gap rather than stopping at the first: the first entry gets the prefix "lacks ",
// later ones a comma. Init uses these parts unchecked, so a template should give an empty result
// here before Init runs.
std::string PlayerScript::MissingParts(const GameObject* ball) {
    std::string missing;
    auto add = [&missing](const std::string& what) { missing += (missing.empty() ? "lacks " : ", ") + what; };
    if (!ball->GetComponent<Rigidbody>()) add("a Rigidbody on its root");
    if (!ball->GetComponent<Collider>()) add("a collider on its root");
    if (ball->tag() != "Player") add("the tag \"Player\" (it is \"" + ball->tag() + "\")");
    for (const char* child : {"Trail", "FlyTrail"}) {
        Transform* t = ball->transform()->Find(child);
        if (!t) add(std::string("the child \"") + child + "\"");
        else if (!t->gameObject()->GetComponent<TrailRenderer>())
            add(std::string("a TrailRenderer on \"") + child + "\"");
    }
    return missing;
}

// Turning (0, 0, 1) by 90 degrees gives c = 0 and s = 1, hence (1, 0, 0); y is left alone.
Vector3 PlayerScript::RotateAboutUp(const Vector3& v, float degrees) {
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r);
    float s = std::sin(r);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

void PlayerScript::Init() {
    mainRigidbody = GetComponent<Rigidbody>();
    TrailTrm = TrailOn(transform(), "Trail");
    FlyTrailTrm = TrailOn(transform(), "FlyTrail");
    Color ground(0.5f, 0.5f, 0.5f, 0.5f);
    TrailTrm->startColor = ground;
    TrailTrm->endColor = ground;
    Color flight(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f);
    FlyTrailTrm->startColor = flight;
    FlyTrailTrm->endColor = flight;
    // Kinematic until Show releases it, so physics does not move the placed ball before play.
    mainRigidbody->set_isKinematic(true);
    mainRigidbody->set_mass(GameTools::BallMass());
    mainRigidbody->set_drag(GameTools::Drag());
}

void PlayerScript::SetTrailObjectsActive(bool ground, bool flight) {
    TrailTrm->gameObject()->SetActive(ground);
    FlyTrailTrm->gameObject()->SetActive(flight);
}

void PlayerScript::TrailClear() {
    TrailTrm->Clear();
    FlyTrailTrm->Clear();
}

void PlayerScript::Show() {
    ballState = BallState::Active;
    IsWaitFly = false;
    mainRigidbody->set_isKinematic(false);
    SetTrailObjectsActive(true, true);
    TrailClear();
}

// The body is not made kinematic here, so the ball can roll on after the level has ended; Recycle
// is what stops it.
void PlayerScript::End() {
    ballState = BallState::Idle;
    SetTrailObjectsActive(false, false);
    TrailClear();
}

void PlayerScript::Recycle() {
    mainRigidbody->set_isKinematic(true);
    mainRigidbody->set_velocity(Vector3::zero());
    ObjectPool::Instance()->RecycleBall(gameObject()->name());
    // Resets the touch state so that a swipe or an unused Ended phase from one level cannot steer
    // or kick the pooled ball in the next.
    _touchPhase = TouchPhase::Began;
    SwipeDeltaPos = Vector2::zero();
    EndTouchdeltaPos = Vector2::zero();
    SetTrailObjectsActive(false, false);
}

void PlayerScript::GetAIFoece(const Vector3& foece) {
    AudioManager::Instance()->Play("Fly");
    // Dropping the old velocity makes the knock independent of how the ball arrived. The push runs
    // against foece: with foece (0, 0, -1), FlyUp 0.5 and ByFly 10 the impulse is (0, 5, 10).
    mainRigidbody->set_velocity(Vector3::zero());
    Vector3 knock = (-foece + Vector3(0.0f, GameTools::FlyUp(), 0.0f)) * static_cast<float>(GameTools::ByFly());
    mainRigidbody->AddForce(knock, ForceMode::Impulse);
    IsWaitFly = true;
}

// Only the flight branch clears the trails. OnCollisionStay takes the ground branch for as long as
// contact lasts, so clearing there would keep erasing the ground trail.
void PlayerScript::SetFlyTrail(bool A) {
    if (A) {
        TrailClear();
        SetTrailObjectsActive(false, true);
    } else {
        SetTrailObjectsActive(true, false);
    }
}

void PlayerScript::SetBallStateFly() {
    WaitflyTndex = 0;
    IsWaitFly = false;
    ballState = BallState::Fly;
}

void PlayerScript::SetBallStateActive() { ballState = BallState::Active; }

// theta is the turn from campos to +z, so turning by -theta carries +z onto campos, and the minus
// sign flips it toward the goal. With campos (10, 0, 0), theta is -90, a touch of (0, 0, 1) turns
// to (1, 0, 0) and the result is (-1, 0, 0).
Vector3 PlayerScript::GetForceVector(const Vector3& campos, const Vector3& touchpos) const {
    float theta = ToolMagazine::AngleSigned(campos, Vector3::forward(), Vector3::up());
    return -RotateAboutUp(touchpos, -theta);
}

// Keeps the length of f and changes only its direction. With f (0, 0, 1) and travel (1, 0, 1),
// theta is 45, so f turns by -45 to about (-0.71, 0, 0.71), which is perpendicular to the travel.
Vector3 PlayerScript::GetFlyForce(const Vector3& v, const Vector3& f) const {
    float theta = ToolMagazine::AngleSigned(f, Vector3(v.x, 0.0f, v.z), Vector3::up());
    if (Mathf::Abs(theta) == 90.0f) return f;
    return RotateAboutUp(f, theta - 90.0f * Mathf::Sign(theta));
}

// Tries a finished flick first, and a kick ends the step. Otherwise the down force is added and
// the held swipe either steers or, inside the dead zone, leaves only the speed cap.
void PlayerScript::OperationManage() {
    if (IsWaitFly) return;
    Vector3 G = OrvoSceneManager::Instance()->GoalGotoCamerV3();
    Vector3 c(G.x, 0.0f, G.z);

    if (_touchPhase == TouchPhase::Ended && ballState != BallState::Fly && isCollPanl) {
        // The end of the touch is consumed whether or not it kicks.
        _touchPhase = TouchPhase::Began;
        Vector3 k = GetForceVector(c, Lift(EndTouchdeltaPos));
        float m = k.magnitude();
        float touchSen = GameTools::TouchSen();
        if (m > touchSen) {
            // q is the flick's excess over the threshold, in thresholds: with TouchSen 20 and m =
            // 30 it is 0.5, so the strength lies halfway between FlyMin and FlyMax and the lift is
            // 0.5 unless FlyUp is lower.
            float q = (m - touchSen) / touchSen;
            Vector3 d = k / m + Vector3(0.0f, Mathf::Clamp(q, 0.0f, GameTools::FlyUp()), 0.0f);
            float s = Mathf::Lerp(static_cast<float>(GameTools::FlyMin()), static_cast<float>(GameTools::FlyMax()), q);
            mainRigidbody->AddForce(d * s, ForceMode::Impulse);
            AudioManager::Instance()->Play("Fly");
            IsWaitFly = true;
            return;
        }
    }

    // Copied before the forces are added, so the caps below work on the speed the ball brought
    // into this step.
    Vector3 vel = mainRigidbody->velocity();
    mainRigidbody->AddForce(Vector3(0.0f, -GameTools::DownForce(), 0.0f), ForceMode::Force);

    if (SwipeDeltaPos.magnitude() <= kSwipeDeadZone) {
        float cap = (ballState == BallState::Active && isCollPanl) ? static_cast<float>(GameTools::MoveSpeed())
                                                                    : static_cast<float>(GameTools::FlySpeed());
        mainRigidbody->set_velocity(CapVelocity(vel, cap, cap));
        return;
    }

    // Swipes saturate at 100 per axis, so a full swipe along one axis gives e a length of 1 and a
    // full diagonal about 1.41.
    Vector3 e = GetForceVector(c, Lift(SwipeDeltaPos)) / 100.0f;
    if (ballState == BallState::Active) {
        // A rolling ball off the ground (after a bounce) is neither steered
        // nor capped.
        if (!isCollPanl) return;
        mainRigidbody->AddForce(e * static_cast<float>(GameTools::StartMove()), ForceMode::Force);
        // The cap follows the steering direction, which also removes sideways drift: with e (0, 0,
        // 0.5) and MoveSpeed 10 the caps are 0 and 5, so x = 3, z = 8 becomes x = 0, z = 5.
        movesp = e * static_cast<float>(GameTools::MoveSpeed());
        mainRigidbody->set_velocity(CapVelocity(vel, Mathf::Abs(movesp.x), Mathf::Abs(movesp.z)));
        return;
    }
    if (ballState == BallState::Fly && !isCollPanl) {
        Vector3 h = GetFlyForce(transform()->position() - BallLodPos, e);
        if (SameVector(h, Vector3::zero())) return;
        mainRigidbody->AddForce(h * static_cast<float>(GameTools::FlyStartMove()), ForceMode::Force);
        float cap = static_cast<float>(GameTools::FlySpeed());
        mainRigidbody->set_velocity(CapVelocity(vel, cap, cap));
    }
}

void PlayerScript::SetLastTouchPos() {
    // Without a touch the fields keep their values, so an Ended phase lasts until a physics step
    // can consume it.
    if (Input::touchCount() == 0) return;
    Touch touch = Input::GetTouch(0);
    _touchPhase = touch.phase;
    switch (touch.phase) {
        case TouchPhase::Moved:
            // Clamping the running sum lets a reversal act at once: 90 plus 30 stops at 100, and a
            // following -20 gives 80.
            SwipeDeltaPos = SwipeDeltaPos + touch.deltaPosition;
            SwipeDeltaPos.x = Mathf::Clamp(SwipeDeltaPos.x, -kSwipeLimit, kSwipeLimit);
            SwipeDeltaPos.y = Mathf::Clamp(SwipeDeltaPos.y, -kSwipeLimit, kSwipeLimit);
            // Holds only the latest movement, not the sum, so a flick is judged by how fast the
            // finger moved last.
            EndTouchdeltaPos = (ballState != BallState::Fly && isCollPanl) ? touch.deltaPosition : Vector2::zero();
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
            Log::Info("结束");
            // Ends the steering but leaves EndTouchdeltaPos, which OperationManage still needs for
            // the kick.
            SwipeDeltaPos = Vector2::zero();
            break;
        case TouchPhase::Began:
        case TouchPhase::Canceled:
            SwipeDeltaPos = Vector2::zero();
            break;
    }
}

void PlayerScript::UndateTrail() {
    // The trails are children of the ball, so their world rotation is set again each frame to keep
    // them from turning with it.
    Quaternion down = Quaternion::LookRotation(Vector3::down(), Vector3::up());
    Transform* ground = TrailTrm->transform();
    ground->set_rotation(down);
    ground->set_position(transform()->position() + Vector3(0.0f, -kTrailDrop, 0.0f));
    Transform* flight = FlyTrailTrm->transform();
    flight->set_rotation(down);
    flight->set_localPosition(Vector3::zero());
}

void PlayerScript::FixedUpdate() {
    if (!OrvoSceneManager::Instance()->IsPlay()) return;
    OperationManage();
    // Saved after OperationManage, so that in the next step the difference from this position is
    // one step of travel, the direction GetFlyForce needs.
    BallLodPos = transform()->position();
}

void PlayerScript::Update() {
    // Recorded in and out of play: a ball rolling on after a goal is still
    // worth seeing.
    if (DebugDraw* debug = DebugDraw::Active(DebugSwitch::BallPath))
        debug->AddPathPoint("ball", transform()->position(), Color(1.0f, 0.45f, 0.1f, 1.0f));
    if (!OrvoSceneManager::Instance()->IsPlay()) return;
    SetLastTouchPos();
    UndateTrail();
}

// Counts frames, not physics steps, and does not test IsPlay, so a wait also runs out after play
// has stopped.
void PlayerScript::LateUpdate() {
    if (!IsWaitFly) return;
    ++WaitflyTndex;
    if (WaitflyTndex == kWaitFlyFrames) {
        Log::Info("计时结束");
        WaitflyTndex = 0;
        IsWaitFly = false;
        ballState = BallState::Fly;
    }
}

void PlayerScript::OnCollisionEnter(const Collision& collision) {
    if (!OrvoSceneManager::Instance()->IsPlay()) return;
    AudioManager::Instance()->Play("Collitem");
    // Pitch contact during the wait is ignored, as it would otherwise mark a ball just launched as
    // rolling.
    if (collision.tag() == kPlaneTag && !IsWaitFly) {
        if (ballState == BallState::Fly) ballState = BallState::Active;
        isCollPanl = true;
    }
}

// Also catches contacts that Enter skipped: if the frame count ends the wait while the ball still
// touches the pitch, the next call here turns Fly back into Active.
void PlayerScript::OnCollisionStay(const Collision& collision) {
    if (!OrvoSceneManager::Instance()->IsPlay() || collision.tag() != kPlaneTag || IsWaitFly) return;
    if (ballState == BallState::Fly) ballState = BallState::Active;
    SetFlyTrail(false);
    isCollPanl = true;
}

void PlayerScript::OnCollisionExit(const Collision& collision) {
    if (!OrvoSceneManager::Instance()->IsPlay() || collision.tag() != kPlaneTag) return;
    // Leaving the pitch ends the wait early, before the frame count is reached.
    if (IsWaitFly) {
        Log::Info("离开碰撞结束");
        WaitflyTndex = 0;
        IsWaitFly = false;
        ballState = BallState::Fly;
    }
    SetFlyTrail(true);
    isCollPanl = false;
}
