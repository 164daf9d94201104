#pragma once
// An AI player: the goalkeeper on the goal or a footballer at a layout
// marker. While it acts it is animated and its body parts are kinematic
// (Aim); hit by the ball, at the end of a slide tackle or when a dive meets
// something, it drops into a physics ragdoll (Ik) for the rest of the level.
//
// Per frame, only while the level is in play and in Aim mode:
//   Idle   --ball closer than 15-->  Pursue ("Run")
//   Pursue, goalkeeper: a high ball whose line crosses the keeper's plane
//          within 25 --> Att (dive, "Save"); otherwise it becomes a field
//          player for the rest of the level
//   Pursue, field player: ball closer than 5 --> Att (slide tackle,
//          "SlideTackle", ragdoll 0.6333333 s later or on any contact);
//          otherwise it runs at the ball
// Whatever the state, a ball contact on any body part ragdolls the player
// and knocks the ball away.
#include <functional>
#include <string>
#include <vector>

#include "level/AICharacter.h"
#include "level/AIState.h"
#include "level/AI_AimState.h"
#include "platform/Behaviour.h"
#include "platform/Routine.h"
#include "platform/Vector3.h"

namespace orvo {
class Animator;
class GameObject;
class Rigidbody;
class Transform;
}
class IkRagdollColl;
class PlayerScript;

class IkRagdoll : public orvo::Behaviour {
public:
    const char* TypeName() const override { return "IkRagdoll"; }

    static constexpr float kWakeDistance = 15.0f;
    static constexpr float kTackleDistance = 5.0f;
    static constexpr float kSaveReach = 25.0f;
    static constexpr float kTackleSeconds = 0.6333333f;
    static constexpr float kDiveSpeed = 20.0f;
    // A ragdoll whose parts all stay this slow (per second, radians per
    // second) for kRestSeconds is put to sleep.
    static constexpr float kRestSpeed = 0.2f;
    static constexpr float kRestSpin = 0.4f;
    static constexpr float kRestSeconds = 1.0f;

    std::vector<orvo::Rigidbody*> rigidbodies;
    std::vector<IkRagdollColl*> ikRagdollColls;
    AIState _AIState = AIState::Ik;
    AICharacter _AICharacter = AICharacter::Goalie;
    AI_AimState _AI_AimState = AI_AimState::Idle;
    orvo::Animator* _Animator = nullptr;
    float Speen = 8.0f;

    // The ball in play (null before the first level).
    PlayerScript* _PlayerScript() const;

    // Once, when the pool creates the AI object.
    void Init();
    // After every AI player of the level is placed (and the ball).
    void Show();
    // At level close: back to the pool (deactivated).
    void Recycle();

    void AIAimManger(AI_AimState i_AimState);
    void IdleDetection();
    void PursueDetection();
    void Move();
    void OnSave(const orvo::Vector3& v);
    orvo::Routine IeSaveMove();
    void OnSlideTackle(const orvo::Vector3& v);
    void OpenIK();
    void OpenAim();
    void SetBallForce();
    void GetRigidbodys(orvo::Transform* trm);
    void SetRigidbodieIsKinematic(bool A);
    void SetRigidbodieGravity(bool A);
    void SetIkRagdollCollsAction(std::function<void()> action);
    void SetIkRagdollCollsBallAction(std::function<void()> action);
    void SetIkRagdollCollsAction();

    void Update() override;
    void FixedUpdate() override;

    // What an AI template lacks for this component ("" when complete): an
    // Animator on the root with the state "Idle" and the triggers "Run",
    // "Save" and "SlideTackle", and rigid bodies with colliders at least two
    // levels below the root.
    static std::string MissingParts(const orvo::GameObject* ai);

private:
    // The character's own body parts never collide with each other.
    void IgnoreOwnContacts();
    // A fallen body's chain of joints keeps trembling a little above the
    // physics' own sleep threshold; once every part has been nearly still
    // for a while the whole body is put to sleep (a touch wakes it).
    void SleepWhenAtRest(float dt);

    float restSeconds_ = 0;
};
