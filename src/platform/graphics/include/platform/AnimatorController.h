#pragma once
// The state machine an Animator runs: named states that each play a clip,
// the triggers, and transitions that fire on a trigger and cross-fade into
// their target state. Authored as content, for example
// content/Animations/AIController.json:
//
//   { "defaultState": "Idle",
//     "triggers": ["Run", "SlideTackle"],
//     "states": [ { "name": "Idle", "clip": "Animations/AI/Idle" },
//                 { "name": "Run", "clip": "Animations/AI/Run", "speed": 1.0 } ],
//     "transitions": [ { "from": "Idle", "to": "Run", "trigger": "Run", "duration": 0.15 },
//                      { "from": "Any", "to": "SlideTackle", "trigger": "SlideTackle", "duration": 0.05 } ] }
//
// "from": "Any" fires from every state but its own target. Transitions are
// checked in the order written; the first whose trigger is set wins.
#include <memory>
#include <string>
#include <vector>

#include "platform/AnimationClip.h"

namespace orvo {

class RecordReader;

class AnimatorController {
public:
    static constexpr int kAnyState = -1;

    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1.0f;
        // For each curve of the clip, its bone's index in bones().
        std::vector<int> curveBones;
    };
    struct Transition {
        int from = kAnyState;
        int to = 0;
        int trigger = 0;        // index in triggers()
        float duration = 0.1f;  // cross-fade seconds; 0 switches at once
    };

    // The controller at a resource path with its clips, parsed once per
    // file; null when there is no such file. Faults of the controller or of
    // a clip throw ContentError naming the file and JSON path.
    static std::shared_ptr<const AnimatorController> Load(const std::string& resourcePath);
    static AnimatorController Parse(const RecordReader& reader, const std::string& name);

    const std::string& name() const { return name_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    // Every bone path some clip animates, in first-seen order.
    const std::vector<std::string>& bones() const { return bones_; }
    int defaultState() const { return defaultState_; }

    // Index of the named state or trigger, -1 when there is none.
    int FindState(const std::string& stateName) const;
    int FindTrigger(const std::string& triggerName) const;

private:
    std::string name_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<std::string> triggers_;
    std::vector<std::string> bones_;
    int defaultState_ = 0;
};

}  // namespace orvo
