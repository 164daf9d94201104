#pragma once
// Turns the window's raw mouse and finger events into the one pointer the
// engine knows (InputState). Positions are pixels, origin bottom left.
//
// - The held left mouse button or the first finger is the pointer; the
//   other source is ignored while one is held.
// - Events queue up between frames and are applied at BeginFrame, one
//   press or release per frame at most, so a tap shorter than a frame
//   still shows as Began then Ended.
// - Focus lost, or the mouse leaving the window while held, cancels the
//   touch; the cancelled button or fingers are ignored until released.
// - With multi-touch switched off, a finger only becomes the pointer when
//   no other finger is down. With it on, when the pointer's finger lifts
//   while another is down, that one becomes the pointer on the next frame.
#include <cstdint>
#include <deque>
#include <map>
#include <set>

#include "platform/Vector2.h"

namespace orvo {

class InputState;

class PointerTracker {
public:
    void MouseDown(const Vector2& pos);
    void MouseUp(const Vector2& pos);
    void MouseMove(const Vector2& pos);
    void MouseLeft();
    void FingerDown(int64_t id, const Vector2& pos);
    void FingerUp(int64_t id, const Vector2& pos);
    void FingerMove(int64_t id, const Vector2& pos);
    void FocusLost();

    // Applies the queued events to `input` (before the engine samples it).
    void BeginFrame(InputState& input);

    bool held() const { return source_ != Source::None; }

private:
    enum class Source { None, Mouse, Finger };
    enum class Kind { MouseDown, MouseUp, MouseMove, MouseLeft, FingerDown, FingerUp, FingerMove, FocusLost, TakeOver };
    struct Event {
        Kind kind;
        int64_t id = 0;
        Vector2 pos;
    };
    enum class Effect { None, Press, Release, Cancel };

    // What applying `e` would do to a held/not-held pointer.
    Effect Predict(const Event& e, const InputState& input) const;
    void Apply(const Event& e, InputState& input);
    void Press(Source s, int64_t id, const Vector2& pos, InputState& input);
    void Release(const Vector2& pos, InputState& input);
    void Cancel(InputState& input);

    std::deque<Event> queue_;
    Source source_ = Source::None;
    int64_t finger_ = 0;
    Vector2 pos_;
    bool mouseIgnoredUntilUp_ = false;
    std::map<int64_t, Vector2> fingersDown_;  // ordered by id: stable takeover choice
    std::set<int64_t> ignoredFingers_;
};

}  // namespace orvo
