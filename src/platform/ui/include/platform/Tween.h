#pragma once
// Tweens of UI values (uniform scale, anchored position, alpha) with
// completion callbacks. The default easing is ease-out-quad; time is scaled
// game time. A tween dies silently with its target.
#include <functional>
#include <memory>
#include <vector>

#include "platform/Ease.h"
#include "platform/Ref.h"
#include "platform/TweenManager.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace orvo {

class Object;
class Transform;
class RectTransform;
class CanvasGroup;

// A handle to a running tween; copies share the tween.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}

    Tween& OnComplete(std::function<void()> callback);
    // Stops the tween where it is; with complete=true jumps to the end and
    // runs the completion callback.
    void Kill(bool complete = false);
    bool active() const { return state_ && !state_->killed && !state_->completed; }

    // Creation: the start value is taken now.
    static Tween Scale(Transform* target, float endUniformScale, float duration);
    static Tween Scale(Transform* target, const Vector3& endScale, float duration);
    static Tween AnchorPos(RectTransform* target, const Vector2& end, float duration);
    static Tween AnchorPosX(RectTransform* target, float endX, float duration);
    static Tween AnchorPosY(RectTransform* target, float endY, float duration);
    static Tween Fade(CanvasGroup* target, float endAlpha, float duration);
    // Any float value owned by `owner`.
    static Tween Float(Object* owner, float from, float to, float duration, std::function<void(float)> set);
    // Kills every tween of a target object.
    static int KillAll(const Object* target, bool complete = false);

private:
    std::shared_ptr<TweenState> state_;
};

}  // namespace orvo
