/*
 * Queues raw mouse and finger events and turns them into presses, releases and cancels of a single
 * pointer. The event methods only append to queue_; BeginFrame drains it in arrival order, asking
 * Predict what an event would do before Apply carries it out through Press, Release or Cancel.
 * source_ and finger_ name the holder of the pointer and pos_ its last position. The mouse flag
 * and the two finger collections remember contacts that outlive a cancel.
 */
#include "platform/PointerTracker.h"

#include "platform/InputState.h"

namespace orvo {

void PointerTracker::MouseDown(const Vector2& pos) { queue_.push_back({Kind::MouseDown, 0, pos}); }
void PointerTracker::MouseUp(const Vector2& pos) { queue_.push_back({Kind::MouseUp, 0, pos}); }
void PointerTracker::MouseMove(const Vector2& pos) { queue_.push_back({Kind::MouseMove, 0, pos}); }
void PointerTracker::MouseLeft() { queue_.push_back({Kind::MouseLeft, 0, {}}); }
void PointerTracker::FingerDown(int64_t id, const Vector2& pos) { queue_.push_back({Kind::FingerDown, id, pos}); }
void PointerTracker::FingerUp(int64_t id, const Vector2& pos) { queue_.push_back({Kind::FingerUp, id, pos}); }
void PointerTracker::FingerMove(int64_t id, const Vector2& pos) { queue_.push_back({Kind::FingerMove, id, pos}); }
void PointerTracker::FocusLost() { queue_.push_back({Kind::FocusLost, 0, {}}); }

void PointerTracker::BeginFrame(InputState& input) {
    bool changed = false;
    while (!queue_.empty()) {
        // Asked while the event is still in the queue, so one that must wait keeps its place. With
        // down, move and up queued together, this frame presses and takes the move into pos_, and
        // the up is applied in the next frame.
        Effect effect = Predict(queue_.front(), input);
        // A second change of the held state in one frame would be lost to
        // the sampler: leave it for the next frame.
        if (effect != Effect::None && changed) break;
        if (effect != Effect::None) changed = true;
        Event e = queue_.front();
        queue_.pop_front();
        Apply(e, input);
    }
    // Moves change pos_ only, so this call is what passes them on. After a release or cancel
    // source_ is None, and the state set there stands.
    if (source_ != Source::None) input.SetPointer(true, pos_);
}

// Changes nothing, so BeginFrame can ask first and Apply can ask again in the same state and get
// the same answer.
PointerTracker::Effect PointerTracker::Predict(const Event& e, const InputState& input) const {
    switch (e.kind) {
        case Kind::MouseDown:
            return source_ == Source::None && !mouseIgnoredUntilUp_ ? Effect::Press : Effect::None;
        case Kind::MouseUp:
            return source_ == Source::Mouse ? Effect::Release : Effect::None;
        case Kind::MouseLeft:
            return source_ == Source::Mouse ? Effect::Cancel : Effect::None;
        case Kind::FingerDown: {
            if (source_ != Source::None) return Effect::None;
            // A repeated down of an id already in the map does not count as another finger.
            bool alone = fingersDown_.empty() || (fingersDown_.size() == 1 && fingersDown_.count(e.id));
            return input.multiTouchEnabled || alone ? Effect::Press : Effect::None;
        }
        case Kind::FingerUp:
            return source_ == Source::Finger && finger_ == e.id ? Effect::Release : Effect::None;
        case Kind::FocusLost:
            return source_ != Source::None ? Effect::Cancel : Effect::None;
        case Kind::TakeOver:
            return source_ == Source::None && !fingersDown_.empty() ? Effect::Press : Effect::None;
        case Kind::MouseMove:
        case Kind::FingerMove:
            return Effect::None;
    }
    return Effect::None;
}

void PointerTracker::Apply(const Event& e, InputState& input) {
    Effect effect = Predict(e, input);
    switch (e.kind) {
        case Kind::MouseDown:
            if (effect == Effect::Press) Press(Source::Mouse, 0, e.pos, input);
            break;
        case Kind::MouseUp:
            // Cleared for every mouse up, also one that releases nothing, since that is the up
            // which ends an ignored hold.
            mouseIgnoredUntilUp_ = false;
            if (effect == Effect::Release) Release(e.pos, input);
            break;
        case Kind::MouseMove:
            if (source_ == Source::Mouse) pos_ = e.pos;
            break;
        case Kind::MouseLeft:
            if (effect == Effect::Cancel) {
                Cancel(input);
                mouseIgnoredUntilUp_ = true;
            }
            break;
        case Kind::FingerDown:
            // Stored even when the finger does not become the pointer, so that it can take over
            // later.
            fingersDown_[e.id] = e.pos;
            if (effect == Effect::Press) Press(Source::Finger, e.id, e.pos, input);
            break;
        case Kind::FingerUp:
            // Erased before the search below, or the lifted finger could count as its own
            // successor.
            fingersDown_.erase(e.id);
            ignoredFingers_.erase(e.id);
            if (effect == Effect::Release) {
                Release(e.pos, input);
                bool othersUsable = false;
                for (auto& [id, p] : fingersDown_)
                    if (!ignoredFingers_.count(id)) othersUsable = true;
                // Goes ahead of events already waiting. The release was this frame's one change,
                // so BeginFrame stops at the takeover and presses in the next frame.
                if (input.multiTouchEnabled && othersUsable) queue_.push_front({Kind::TakeOver, 0, {}});
            }
            break;
        case Kind::FingerMove:
            // The check keeps a move without a down from adding a finger that is not there.
            if (fingersDown_.count(e.id)) fingersDown_[e.id] = e.pos;
            if (source_ == Source::Finger && finger_ == e.id) pos_ = e.pos;
            break;
        case Kind::FocusLost:
            // Must be read before Cancel, which resets source_ to None.
            if (source_ == Source::Mouse) mouseIgnoredUntilUp_ = true;
            for (auto& [id, p] : fingersDown_) ignoredFingers_.insert(id);
            if (effect == Effect::Cancel) Cancel(input);
            break;
        case Kind::TakeOver:
            // Skips ignored fingers and stops at the first usable one, which is the one with the
            // lowest id.
            for (auto& [id, p] : fingersDown_) {
                if (ignoredFingers_.count(id)) continue;
                if (source_ == Source::None) Press(Source::Finger, id, p, input);
                break;
            }
            break;
    }
}

void PointerTracker::Press(Source s, int64_t id, const Vector2& pos, InputState& input) {
    source_ = s;
    finger_ = id;
    pos_ = pos;
    input.SetPointer(true, pos);
}

// finger_ keeps its old id, which does no harm because it is read only while source_ is Finger.
void PointerTracker::Release(const Vector2& pos, InputState& input) {
    source_ = Source::None;
    pos_ = pos;
    input.SetPointer(false, pos);
}

void PointerTracker::Cancel(InputState& input) {
    source_ = Source::None;
    input.CancelPointer();
}

}  // namespace orvo
