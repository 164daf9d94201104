/*
 * Plays the states of an AnimatorController on the transforms below its object. Load picks the
 * controller and start state, and Bind finds the bones and records their rest pose. Each Update
 * goes through Evaluate, which fires at most one transition, advances the clocks and writes the
 * blended pose. A fade is running exactly while next_ is not negative; current_ is then the state
 * being left. The controller and its clips are shared and const, so playback times, triggers and
 * poses live here.
 */
#include "platform/Animator.h"

#include <algorithm>

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(Animator)

void Animator::Load(const ComponentReader& r) {
    std::string path;
    if (!r.Has("controller")) r.Fail("an Animator needs a \"controller\" (resource path of the controller)");
    r.Read("controller", path);
    auto controller = AnimatorController::Load(path);
    if (!controller) r.Child("controller").Fail("no controller \"" + path + "\" (content/" + path + ".json)");
    r.Read("speed", speed_);
    // Zero is allowed and halts the clips; the negated test also refuses NaN.
    if (!(speed_ >= 0)) r.Child("speed").Fail("the speed must not be negative");
    bool enabled = true;
    r.Read("enabled", enabled);
    controllerPath_ = path;
    controller_ = std::move(controller);
    current_ = controller_->defaultState();
    // Flags are indexed like the controller's trigger list, so both must have the same size.
    triggers_.assign(controller_->triggers().size(), false);
    if (r.owner()) set_enabled(enabled);
}

void Animator::Awake() { Bind(); }

// The current local transforms become the rest pose that clip offsets are added to. Binding again
// while a pose is applied would therefore take the animated pose as rest and add the motion twice.
void Animator::Bind() {
    bones_.clear();
    poseRoot_.Reset();
    bound_ = true;
    if (!controller_) return;
    for (const std::string& path : controller_->bones()) {
        Bone bone;
        Transform* t = transform()->Find(path);
        if (!t) {
            Log::Error("Animator on {}: the controller \"{}\" animates the bone \"{}\", which is not below it; that "
                       "bone stays still", gameObject()->name(), controllerPath_, path);
        } else {
            bone.bone = t->gameObject();
            bone.restPosition = t->localPosition();
            bone.restRotation = t->localRotation();
        }
        // A bone that was not found still gets an entry, since curveBones and the pose arrays
        // address bones by their index in the controller's list.
        bones_.push_back(bone);
    }
    // Finds the common ancestor by starting at the first bone and climbing until the next one lies
    // below it: for A/B and A/C the result is A. ApplyPose invalidates from there.
    Transform* root = nullptr;
    for (const Bone& b : bones_) {
        if (!b.bone) continue;
        Transform* t = b.bone->transform();
        if (!root) root = t;
        while (!t->IsChildOf(root)) root = root->parent();
    }
    if (root) poseRoot_ = Ref<GameObject>(root->gameObject());
}

// The pose is written at once, so the object does not show its rest pose until the next Update.
// State and time survive a disable.
void Animator::OnEnable() {
    if (!bound_) Bind();
    ApplyPose();
}

// A trigger left pending would otherwise fire a transition when the animator is enabled again.
void Animator::OnDisable() { std::fill(triggers_.begin(), triggers_.end(), false); }

void Animator::Update() { Evaluate(Time::deltaTime()); }

int Animator::StateOrWarn(const std::string& stateName, const char* operation) const {
    int s = controller_ ? controller_->FindState(stateName) : -1;
    if (s < 0)
        Log::Warning("Animator on {}: {} of unknown state \"{}\"", gameObject() ? gameObject()->name() : "?",
                     operation, stateName);
    return s;
}

// Cuts to the start of the state and drops a running fade, even if that state is already playing.
// The bones move at the next ApplyPose.
bool Animator::Play(const std::string& stateName) {
    int s = StateOrWarn(stateName, "Play");
    if (s < 0) return false;
    current_ = s;
    time_ = 0;
    next_ = -1;
    fadeFromFrozen_ = false;
    return true;
}

// Unlike a transition, this may target the state already playing, which then fades into its own
// beginning.
bool Animator::CrossFade(const std::string& stateName, float seconds) {
    int s = StateOrWarn(stateName, "CrossFade");
    if (s < 0) return false;
    StartFade(s, seconds);
    return true;
}

// The flag stays set until a transition uses it, ResetTrigger clears it or the animator is
// disabled.
void Animator::SetTrigger(const std::string& name) {
    int t = controller_ ? controller_->FindTrigger(name) : -1;
    if (t < 0) {
        Log::Warning("Animator on {}: no trigger \"{}\"", gameObject()->name(), name);
        return;
    }
    triggers_[t] = true;
}

void Animator::ResetTrigger(const std::string& name) {
    int t = controller_ ? controller_->FindTrigger(name) : -1;
    if (t >= 0) triggers_[t] = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    int t = controller_ ? controller_->FindTrigger(name) : -1;
    return t >= 0 && triggers_[t];
}

std::string Animator::currentStateName() const {
    if (!controller_) return {};
    return controller_->states()[next_ >= 0 ? next_ : current_].name;
}

// Transitions fire before the clocks move, so a state entered in this call already advances by dt
// before it is shown.
void Animator::Evaluate(float dt) {
    if (!controller_) return;
    if (!bound_) Bind();
    FireTransitions();
    Advance(dt);
    ApplyPose();
}

void Animator::FireTransitions() {
    // The state that counts for "from" is the one being entered.
    int in = next_ >= 0 ? next_ : current_;
    // List order is priority: the first match wins and clears only its own trigger, while others
    // wait for a later call.
    for (const AnimatorController::Transition& t : controller_->transitions()) {
        if (!triggers_[t.trigger]) continue;
        if (t.from != AnimatorController::kAnyState && t.from != in) continue;
        // A transition into the state already being entered is skipped without using up the
        // trigger, which can still fire once another state is in.
        if (t.to == in) continue;
        triggers_[t.trigger] = false;
        StartFade(t.to, t.duration);
        return;
    }
}

void Animator::StartFade(int state, float seconds) {
    if (seconds <= 0) {
        current_ = state;
        time_ = 0;
        next_ = -1;
        fadeFromFrozen_ = false;
        return;
    }
    if (next_ >= 0) {
        // Interrupting a fade: continue from the pose it reached.
        CurrentPose(frozen_);
        fadeFromFrozen_ = true;
    } else {
        fadeFromFrozen_ = false;
    }
    next_ = state;
    nextTime_ = 0;
    fadeElapsed_ = 0;
    fadeDuration_ = seconds;
}

void Animator::Advance(float dt) {
    const auto& states = controller_->states();
    float step = dt * speed_;
    time_ += step * states[current_].speed;
    if (next_ < 0) return;
    nextTime_ += step * states[next_].speed;
    // The fade counts plain dt, not the scaled step, so a 0.3 s fade lasts 0.3 s even with speed_
    // at 0.
    fadeElapsed_ += dt;
    if (fadeElapsed_ >= fadeDuration_) {
        current_ = next_;
        // The entered clip goes on from the time it reached during the fade instead of starting
        // over.
        time_ = nextTime_;
        next_ = -1;
        fadeFromFrozen_ = false;
    }
}

void Animator::SampleState(int state, float time, std::vector<LocalPose>& out) const {
    // Bones that this clip has no curve for keep the default pose, and nothing remains from the
    // state sampled before.
    out.assign(bones_.size(), LocalPose{});
    const AnimatorController::State& s = controller_->states()[state];
    const AnimationClip& clip = *s.clip;
    // The samples are copied into out straight away, because both sides of a fade may use the same
    // clip and share its cache.
    const std::vector<AnimationClip::Sample>& samples = clip.SampleAll(clip.WrapTime(time));
    for (size_t i = 0; i < samples.size(); ++i) {
        LocalPose& p = out[s.curveBones[i]];
        p.offset = samples[i].position;
        p.rotation = samples[i].rotation;
    }
}

void Animator::CurrentPose(std::vector<LocalPose>& out) const {
    if (next_ < 0) {
        SampleState(current_, time_, out);
        return;
    }
    // Copying frozen_ first also lets StartFade pass frozen_ itself as out when a frozen fade is
    // interrupted again.
    if (fadeFromFrozen_) scratchA_ = frozen_;
    else SampleState(current_, time_, scratchA_);
    SampleState(next_, nextTime_, scratchB_);
    // The weight is the share of the fade that has passed: 0.1 s of 0.4 s gives 0.25, a quarter of
    // the way to the new state.
    float w = fadeDuration_ > 0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
    out.resize(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        out[i].offset = Vector3::Lerp(scratchA_[i].offset, scratchB_[i].offset, w);
        out[i].rotation = Quaternion::FastSlerp(scratchA_[i].rotation, scratchB_[i].rotation, w);
    }
}

void Animator::ApplyPose() {
    if (!controller_ || bones_.empty()) return;
    std::vector<LocalPose>& pose = pose_;
    CurrentPose(pose);
    // The bones are written quietly and their common ancestor's subtree is
    // invalidated once, rather than once per bone. Unchanged bones are not
    // touched, so a held pose leaves the bodies that follow them at rest.
    bool changed = false;
    for (size_t i = 0; i < bones_.size(); ++i) {
        GameObject* o = bones_[i].bone.get();
        if (!o) continue;
        // Clip positions are offsets, not absolute places: rest (0, 1, 0) with offset (0, 0.2, 0)
        // gives (0, 1.2, 0).
        Vector3 position = bones_[i].restPosition + pose[i].offset;
        Quaternion rotation = bones_[i].restRotation * pose[i].rotation;
        // The call stands left of || on purpose; with changed first, short-circuiting would skip
        // the remaining bones after the first change.
        changed = o->transform()->AssignLocalPoseQuietly(position, rotation) || changed;
    }
    if (changed && poseRoot_) poseRoot_->transform()->InvalidateSubtree();
}

}  // namespace orvo
