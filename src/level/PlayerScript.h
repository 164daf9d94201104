#pragma once
// The ball the player controls. Each frame it samples the first touch; each
// physics step it turns the held swipe or the finished flick into forces
// relative to the camera and the goal: a swipe steers (on the ground
// directly, in the air by a sideways curving force), a flick that ends on
// the pitch kicks the ball into the air. It caps the ball's speed and
// switches between the ground trail and the flight trail.
//
// Tuning values are read from GameTools on every use, so the developer
// panel's changes act at once.
#include <cstdint>
#include <string>

#include "level/BallState.h"
#include "platform/Behaviour.h"
#include "platform/Touch.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace orvo {
class GameObject;
class Rigidbody;
class TrailRenderer;
}

class PlayerScript : public orvo::Behaviour {
public:
    const char* TypeName() const override { return "PlayerScript"; }

    BallState ballState = BallState::Idle;
    orvo::Rigidbody* mainRigidbody = nullptr;
    // Touching a collider tagged "Plane" (the pitch).
    bool isCollPanl = false;
    // A kick or knock was just applied; control waits until the ball counts
    // as flying (it leaves the pitch, or six frames pass).
    bool IsWaitFly = false;

    // Frames a kick or knock waits before the ball counts as flying.
    static constexpr int kWaitFlyFrames = 6;
    // Accumulated swipes saturate at this many pixels per axis.
    static constexpr float kSwipeLimit = 100.0f;
    // A swipe up to this long (pixels) counts as no swipe.
    static constexpr float kSwipeDeadZone = 10.0f;
    // Ground trail offset below the ball's centre.
    static constexpr float kTrailDrop = 0.4f;

    void Init();
    void Show();
    void End();
    void Recycle();
    void TrailClear();
    void GetAIFoece(const orvo::Vector3& foece);
    void SetFlyTrail(bool A);
    void SetBallStateFly();
    void SetBallStateActive();

    // A screen vector (lifted to x, 0, y) mapped onto the ground: screen-up
    // runs from the camera toward the goal, screen-right to the camera's
    // right. campos is the horizontal goal-to-camera vector.
    orvo::Vector3 GetForceVector(const orvo::Vector3& campos, const orvo::Vector3& touchpos) const;
    // The steering vector f turned to stand at right angles to the ball's
    // horizontal travel v, on the side of the travel line where f points.
    orvo::Vector3 GetFlyForce(const orvo::Vector3& v, const orvo::Vector3& f) const;

    void OperationManage();
    void SetLastTouchPos();
    void UndateTrail();

    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnCollisionEnter(const orvo::Collision& collision) override;
    void OnCollisionStay(const orvo::Collision& collision) override;
    void OnCollisionExit(const orvo::Collision& collision) override;

    // Touch state as last sampled (for the trace and the tests).
    orvo::TouchPhase touchPhase() const { return _touchPhase; }
    orvo::Vector2 swipeDeltaPos() const { return SwipeDeltaPos; }
    orvo::Vector2 endTouchdeltaPos() const { return EndTouchdeltaPos; }
    int32_t waitflyTndex() const { return WaitflyTndex; }
    orvo::Vector3 lastSteeringCap() const { return movesp; }
    orvo::TrailRenderer* groundTrail() const { return TrailTrm; }
    orvo::TrailRenderer* flightTrail() const { return FlyTrailTrm; }

    // What a ball template lacks for this controller ("" when complete): a
    // Rigidbody and a collider on the root, the tag "Player", children
    // "Trail" and "FlyTrail" with a TrailRenderer each.
    static std::string MissingParts(const orvo::GameObject* ball);

    // R(φ) of the play code: turns about world up by φ degrees, +z toward +x.
    static orvo::Vector3 RotateAboutUp(const orvo::Vector3& v, float degrees);

private:
    void SetTrailObjectsActive(bool ground, bool flight);

    orvo::TrailRenderer* TrailTrm = nullptr;
    orvo::TrailRenderer* FlyTrailTrm = nullptr;
    orvo::Vector3 movesp;
    orvo::Vector3 BallLodPos;
    int32_t WaitflyTndex = 0;
    orvo::Vector2 SwipeDeltaPos;
    orvo::TouchPhase _touchPhase = orvo::TouchPhase::Began;
    orvo::Vector2 EndTouchdeltaPos;
};
