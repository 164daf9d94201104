#pragma once
#include "platform/Vector2.h"

namespace orvo {

class GameObject;

// One touch as the UI sees it. Transient: do not keep references.
struct PointerEventData {
    Vector2 position;       // screen pixels, origin bottom left
    Vector2 delta;          // since the previous frame
    Vector2 pressPosition;
    GameObject* pointerPress = nullptr;  // the control pressed
    GameObject* pointerDrag = nullptr;   // the control dragged
    bool dragging = false;
};

}  // namespace orvo
