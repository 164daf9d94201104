/*
 * Builds the state machine data that Animator plays, turning the names in a record into indices
 * once so that playback compares integers. Parse reads triggers, then states with their clips,
 * then the default state and transitions, since the later parts refer to the earlier ones. While
 * reading states it also merges the bones of their clips into one list. The result is shared as
 * const; which state is playing is kept in each Animator.
 */
#include "platform/AnimatorController.h"

#include <algorithm>
#include <map>

#include "platform/RecordReader.h"
#include "platform/Resources.h"

namespace orvo {

namespace {

// An absent member is reported on the enclosing record, an empty one on the member itself.
std::string RequiredName(const RecordReader& r, const char* member) {
    if (!r.Has(member)) r.Fail(std::string("missing member \"") + member + "\"");
    std::string value;
    r.Read(member, value);
    if (value.empty()) r.Child(member).Fail("must not be empty");
    return value;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& resourcePath) {
    return Resources::LoadShared<AnimatorController>(resourcePath, &AnimatorController::Parse);
}

AnimatorController AnimatorController::Parse(const RecordReader& r, const std::string& name) {
    if (!r.json().is_object()) r.Fail("expected an object with \"states\"");
    AnimatorController c;
    c.name_ = name;
    // Names are looked up through maps while parsing, so that a long list
    // costs no more than its length times a lookup.
    std::map<std::string, int> triggerIndex, stateIndex, boneIndex;
    auto indexOf = [](const std::map<std::string, int>& index, const std::string& key) {
        auto it = index.find(key);
        return it == index.end() ? -1 : it->second;
    };
    r.Read("triggers", c.triggers_);
    for (size_t i = 0; i < c.triggers_.size(); ++i)
        if (!triggerIndex.emplace(c.triggers_[i], static_cast<int>(i)).second)
            r.Child("triggers").At(i).Fail("the trigger \"" + c.triggers_[i] + "\" is listed twice");

    RecordReader states = r.Child("states");
    if (!states.json().is_array() || states.json().empty()) states.Fail("expected a non-empty array of states");
    for (size_t i = 0; i < states.size(); ++i) {
        RecordReader s = states.At(i);
        if (!s.json().is_object()) s.Fail("expected an object with \"name\" and \"clip\"");
        State state;
        state.name = RequiredName(s, "name");
        if (!stateIndex.emplace(state.name, static_cast<int>(i)).second)
            s.Child("name").Fail("the state \"" + state.name + "\" is defined twice");
        std::string clipPath = RequiredName(s, "clip");
        // Loading the clip here means that a state in a finished controller has one, which
        // Animator relies on when it dereferences the pointer.
        state.clip = AnimationClip::Load(clipPath);
        if (!state.clip) s.Child("clip").Fail("no clip \"" + clipPath + "\" (content/" + clipPath + ".json)");
        s.Read("speed", state.speed);
        // Zero is valid and holds the state at the time it has reached.
        if (!(state.speed >= 0)) s.Child("speed").Fail("the speed must not be negative");
        for (const AnimationClip::Curve& curve : state.clip->curves()) {
            // Each bone path gets one index, given at its first appearance. If the first clip has
            // curves Hips and Spine, its curveBones are {0, 1}; a second clip with Arm and Spine
            // then gets {2, 1}. There is one entry per curve, in curve order, so that samples can
            // be matched by position.
            auto [it, fresh] = boneIndex.emplace(curve.bone, static_cast<int>(c.bones_.size()));
            if (fresh) c.bones_.push_back(curve.bone);
            state.curveBones.push_back(it->second);
        }
        c.states_.push_back(std::move(state));
    }

    // Without this member the field's initial value stands.
    if (r.Has("defaultState")) {
        std::string first = RequiredName(r, "defaultState");
        c.defaultState_ = indexOf(stateIndex, first);
        if (c.defaultState_ < 0) r.Child("defaultState").Fail("no state \"" + first + "\"");
    }

    if (r.Has("transitions")) {
        RecordReader list = r.Child("transitions");
        if (!list.json().is_array()) list.Fail("expected an array of transitions");
        for (size_t i = 0; i < list.size(); ++i) {
            RecordReader t = list.At(i);
            if (!t.json().is_object()) t.Fail("expected an object with \"from\", \"to\" and \"trigger\"");
            Transition tr;
            std::string from = RequiredName(t, "from");
            // "Any" is taken as the wildcard before state names are looked up, so a state with
            // that name cannot be chosen as a source. The target has no wildcard.
            if (from != "Any") {
                tr.from = indexOf(stateIndex, from);
                if (tr.from < 0) t.Child("from").Fail("no state \"" + from + "\" (or \"Any\")");
            }
            std::string to = RequiredName(t, "to");
            tr.to = indexOf(stateIndex, to);
            if (tr.to < 0) t.Child("to").Fail("no state \"" + to + "\"");
            std::string trigger = RequiredName(t, "trigger");
            tr.trigger = indexOf(triggerIndex, trigger);
            if (tr.trigger < 0) t.Child("trigger").Fail("\"" + trigger + "\" is not in \"triggers\"");
            t.Read("duration", tr.duration);
            // A duration of zero is allowed and makes Animator cut instead of fade.
            if (!(tr.duration >= 0)) t.Child("duration").Fail("the duration must not be negative");
            c.transitions_.push_back(tr);
        }
    }
    return c;
}

// A linear search that returns -1 for an unknown name. Parse refuses duplicates, so the first
// match is the only one.
int AnimatorController::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// The index returned is also the one stored in Transition::trigger and used for the Animator's
// flags, so the list must keep its order after parsing.
int AnimatorController::FindTrigger(const std::string& triggerName) const {
    auto it = std::find(triggers_.begin(), triggers_.end(), triggerName);
    return it == triggers_.end() ? -1 : static_cast<int>(it - triggers_.begin());
}

}  // namespace orvo
