#pragma once
// The pointer as the engine samples it once per frame. Sources (the window,
// a script, the autoplay bot) only say where the finger is and whether it
// is down; the phases are derived here, the same way for every source.
#include <optional>

#include "platform/Touch.h"

namespace orvo {

class InputState {
public:
    // Sources call these before the frame's sampling.
    void SetPointer(bool down, const Vector2& position);
    // Ends a held touch as cancelled (focus lost, pointer left the window).
    void CancelPointer();

    // Called once per frame by the engine.
    void Sample();

    int touchCount() const { return current_ ? 1 : 0; }
    const std::optional<Touch>& touch() const { return current_; }
    bool pointerDown() const { return down_; }
    Vector2 pointerPosition() const { return position_; }

    bool multiTouchEnabled = true;

private:
    bool down_ = false;
    bool cancelRequested_ = false;
    Vector2 position_;
    bool wasDown_ = false;
    Vector2 lastPosition_;
    std::optional<Touch> current_;
};

}  // namespace orvo
