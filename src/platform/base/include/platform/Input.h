#pragma once
// The game's view of touch input (the first touch only).
#include "platform/Touch.h"

namespace orvo {

class Input {
public:
    static int touchCount();
    // Valid while touchCount() > 0.
    static Touch GetTouch(int index);
    static bool multiTouchEnabled();
    static void set_multiTouchEnabled(bool enabled);
};

}  // namespace orvo
