/*
 * Creates animations of transforms, positions, alpha or any float. Each factory wraps its change
 * in a function of the progress k and passes it to Start, which adds a shared state to the current
 * engine's tween manager. The returned Tween refers to that same state, so chained setters adjust
 * a tween that is already registered.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <exception>

#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"

namespace orvo {

namespace {
// A negative duration counts as 0. An engine must be current when this is called.
Tween Start(Object* target, float duration, std::function<void(float)> apply) {
    auto s = std::make_shared<TweenState>();
    s->target = Ref<Object>(target);
    s->duration = std::max(0.0f, duration);
    s->apply = std::move(apply);
    Engine::Current()->tweens().Add(s);
    return Tween(s);
}
}  // namespace

// These setters do nothing on an empty handle, yet still return it so that a chain can go on.
Tween& Tween::OnComplete(std::function<void()> cb) { if (state_) state_->onComplete = std::move(cb); return *this; }
Tween& Tween::SetEase(Ease e) { if (state_) state_->ease = e; return *this; }
Tween& Tween::SetDelay(float s) { if (state_) state_->delay = std::max(0.0f, s); return *this; }

void Tween::Kill(bool complete) {
    if (!active()) return;
    TweenManager::Stop(*state_, complete);
}

Tween Tween::Scale(Transform* t, float end, float duration) { return Scale(t, Vector3(end, end, end), duration); }

Tween Tween::Scale(Transform* t, const Vector3& end, float duration) {
    // The start value is taken when the tween is created, so a later SetDelay does not make it
    // read the scale again.
    Vector3 from = t->localScale();
    return Start(t->gameObject(), duration, [t, from, end](float k) {
        // Unclamped, so a k above 1 overshoots: from 1 to 2, k = 1.1 gives 2.1.
        t->set_localScale(Vector3::LerpUnclamped(from, end, k));
    });
}

Tween Tween::AnchorPos(RectTransform* rt, const Vector2& end, float duration) {
    Vector2 from = rt->anchoredPosition();
    return Start(rt, duration, [rt, from, end](float k) {
        rt->set_anchoredPosition(Vector2::LerpUnclamped(from, end, k));
    });
}

Tween Tween::AnchorPosX(RectTransform* rt, float endX, float duration) {
    float from = rt->anchoredPosition().x;
    return Start(rt, duration, [rt, from, endX](float k) {
        // Reads the position afresh on each step and replaces x alone, so a y changed meanwhile,
        // by AnchorPosY for example, is kept. AnchorPos writes both axes.
        Vector2 p = rt->anchoredPosition();
        p.x = from + (endX - from) * k;
        rt->set_anchoredPosition(p);
    });
}

Tween Tween::AnchorPosY(RectTransform* rt, float endY, float duration) {
    float from = rt->anchoredPosition().y;
    return Start(rt, duration, [rt, from, endY](float k) {
        Vector2 p = rt->anchoredPosition();
        p.y = from + (endY - from) * k;
        rt->set_anchoredPosition(p);
    });
}

Tween Tween::Fade(CanvasGroup* g, float end, float duration) {
    float from = g->alpha;
    return Start(g, duration, [g, from, end](float k) { g->alpha = from + (end - from) * k; });
}

Tween Tween::Float(Object* owner, float from, float to, float duration, std::function<void(float)> set) {
    // The owner serves as the tween's target; the number itself goes to `set`. From 10 to 30, k =
    // 0.25 passes 15.
    return Start(owner, duration, [from, to, set = std::move(set)](float k) { set(from + (to - from) * k); });
}

int Tween::KillAll(const Object* target, bool complete) {
    return Engine::Current()->tweens().Kill(target, complete);
}

}  // namespace orvo
