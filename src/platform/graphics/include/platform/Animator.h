#pragma once
// Runs an AnimatorController on a character: each frame (in Update) it
// advances the current state's clip, fires transitions whose trigger is set,
// cross-fades, and poses the bones (child paths below its own object). The
// physics step of the next frame then brings kinematic body parts to the
// posed bones. While disabled it leaves the bones alone, so dynamic body
// parts (a ragdoll) move them.
//
// Content settings:
//   "controller": resource path of the controller (required)
//   "speed": playback rate (1)
//   "enabled": false to start disabled (true)
//
// Bones take their rest pose (position and rotation as authored) when the
// animator wakes; every pose is relative to it, and a bone that the playing
// clip does not key stands at rest. Re-enabling poses the bones at once, so
// a character that was a ragdoll stands up in its animated pose in one go.
// The current state is kept while disabled; pending triggers are dropped
// (they were requests to the running machine).
#include <memory>
#include <string>
#include <vector>

#include "platform/AnimatorController.h"
#include "platform/Behaviour.h"
#include "platform/Quaternion.h"
#include "platform/Ref.h"
#include "platform/Vector3.h"

namespace orvo {

class GameObject;
class Transform;

class Animator : public Behaviour {
public:
    const char* TypeName() const override { return "Animator"; }
    void Load(const ComponentReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Replaces the controller (binding its bones) and enters its default state.
    void set_controller(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    float speed() const { return speed_; }
    void set_speed(float value) { speed_ = value < 0 ? 0 : value; }

    // Enters the state at its start at once, ending any cross-fade. False
    // (with a warning) for an unknown state.
    bool Play(const std::string& stateName);
    // Cross-fades into the state over `seconds` from its start.
    bool CrossFade(const std::string& stateName, float seconds);
    // A trigger stays set until a transition uses it (or ResetTrigger).
    // Unknown names are warned about and ignored.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    // The state the machine is in; during a cross-fade, the state it fades into.
    std::string currentStateName() const;
    bool IsInTransition() const { return next_ >= 0; }
    // Seconds played in the current state (the target state while fading).
    float stateTime() const { return next_ >= 0 ? nextTime_ : time_; }

    // One step of the machine: transitions, time by dt, then the pose.
    void Evaluate(float dt);

private:
    struct LocalPose {
        Vector3 offset;
        Quaternion rotation;
    };
    struct Bone {
        Ref<GameObject> bone;  // the bone's object (a bone may be destroyed on its own)
        Vector3 restPosition;
        Quaternion restRotation;
    };

    void Bind();
    void FireTransitions();
    void StartFade(int state, float seconds);
    void Advance(float dt);
    void SampleState(int state, float time, std::vector<LocalPose>& out) const;
    void CurrentPose(std::vector<LocalPose>& out) const;
    void ApplyPose();
    int StateOrWarn(const std::string& stateName, const char* operation) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::string controllerPath_;
    float speed_ = 1.0f;
    bool bound_ = false;
    std::vector<Bone> bones_;  // aligned with controller_->bones()
    Ref<GameObject> poseRoot_;  // the nearest common ancestor of the bones
    std::vector<bool> triggers_;

    int current_ = 0;
    float time_ = 0;
    int next_ = -1;  // the state being faded into, -1 when none
    float nextTime_ = 0;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    // A fade interrupted by another starts from the pose it had reached.
    bool fadeFromFrozen_ = false;
    std::vector<LocalPose> frozen_;
    mutable std::vector<LocalPose> scratchA_, scratchB_;
    std::vector<LocalPose> pose_;
};

}  // namespace orvo
