/*
 * Advances tweens by frame time and applies their eased progress until they finish, are killed or
 * lose their target. Stop and Kill only set flags; Update erases flagged tweens after its loop, so
 * indices hold while callbacks run.
 */
#include "platform/TweenManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/Log.h"
#include "platform/Object.h"

namespace orvo {

void TweenManager::Add(std::shared_ptr<TweenState> s) { tweens_.push_back(std::move(s)); }

void TweenManager::Stop(TweenState& s, bool complete) {
    if (complete && s.target) {
        s.apply(1);
        // Set before the callback, so a Kill made inside it skips this tween.
        s.completed = true;
        if (s.onComplete) s.onComplete();
    }
    s.killed = true;
}

int TweenManager::Kill(const Object* target, bool complete) {
    int n = 0;
    for (auto& s : tweens_) {
        if (s->killed || s->completed || s->target.get() != target) continue;
        Stop(*s, complete);
        ++n;
    }
    return n;
}

void TweenManager::Update(float dt) {
    // Tweens created by completion callbacks start next frame.
    size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // This copy keeps the state alive and reachable if a callback adds tweens and the vector
        // reallocates.
        std::shared_ptr<TweenState> s = tweens_[i];
        if (s->killed || s->completed) continue;
        if (!s->target) { s->killed = true; continue; }
        // With a duration of 0.5, an elapsed 0.4999995 already counts as finished; a duration of 0
        // finishes on the first update.
        s->elapsed += dt;
        // A microsecond of slack so that float frame times add up to the
        // duration on the frame a designer would expect.
        float t = s->duration > 0 && s->elapsed + 1e-6 < s->duration
                      ? static_cast<float>(s->elapsed / s->duration)
                      : 1.0f;
        try {
            s->apply(EaseValue(s->ease, t));
            if (t >= 1) {
                s->completed = true;
                if (s->onComplete) s->onComplete();
            }
        } catch (const std::exception& e) {
            Log::Error("Tween callback failed: {}", e.what());
            s->killed = true;
        }
    }
    std::erase_if(tweens_, [](auto& s) { return s->killed || s->completed; });
}

}  // namespace orvo
