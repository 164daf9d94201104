#pragma once
// Routes the first touch to the UI: the topmost raycast target under the
// finger receives the press; a press and release on the same control is a
// click; moving more than kDragThreshold pixels starts a drag, which goes to
// the drag handlers of the control (or its nearest ancestor that has them)
// and cancels the click.
#include "platform/EngineSystem.h"
#include "platform/PointerEventData.h"
#include "platform/Ref.h"
#include "platform/Vector2.h"

namespace orvo {

class GameObject;
class Graphic;

class EventSystem : public EngineSystem {
public:
    static constexpr float kDragThreshold = 10.0f;

    // The system of the current engine, created on first use.
    static EventSystem* Current();

    void OnInputSampled() override;
    int order() const override { return -10; }

    // The topmost raycast target under a screen point (null when none).
    static Graphic* RaycastTop(const Vector2& screen);
    // True while a touch that began on a UI control is held.
    bool pointerOverUI() const { return static_cast<bool>(pressHit_); }
    bool enabled = true;

private:
    void Press(const Vector2& pos);
    void Move(const Vector2& pos, const Vector2& delta);
    void Release(const Vector2& pos, bool cancelled);

    PointerEventData data_;
    Ref<GameObject> pressHit_;   // object under the finger at the press
    Ref<GameObject> clickTarget_;
    Ref<GameObject> dragTarget_;
    bool held_ = false;
};

}  // namespace orvo
