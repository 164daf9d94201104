#pragma once
// The engine's running tweens, advanced once per frame after the delayed
// calls and routines (see Engine). Tweens are made through Tween in the ui
// room, which knows the values they change; this side only runs them.
#include <functional>
#include <memory>
#include <vector>

#include "platform/Ease.h"
#include "platform/Ref.h"

namespace orvo {

class Object;

struct TweenState {
    Ref<Object> target;
    std::function<void(float eased)> apply;  // writes the value for eased progress
    float duration = 0;
    float delay = 0;
    double elapsed = 0;
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete;
    bool killed = false;
    bool completed = false;
};

class TweenManager {
public:
    void Add(std::shared_ptr<TweenState> state);
    void Update(float deltaTime);
    int Kill(const Object* target, bool complete);
    size_t size() const { return tweens_.size(); }

    // Stops a running tween where it is; with complete=true jumps to the end
    // and runs the completion callback.
    static void Stop(TweenState& state, bool complete);

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace orvo
