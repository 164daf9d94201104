/*
 * Maps progress t to eased progress, with everything outside 0 to 1 held at the end values.
 */
#include "platform/Ease.h"

#include <cmath>

namespace orvo {

float EaseValue(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::OutCubic: { float u = t - 1; return u * u * u + 1; }
        case Ease::InOutSine: return -0.5f * (std::cos(3.14159265f * t) - 1);
        case Ease::OutBack: {
            const float s = 1.70158f;
            float u = t - 1;
            // Overshoots before settling: t = 0.5 gives u = -0.5 and a result of about 1.088.
            return u * u * ((s + 1) * u + s) + 1;
        }
    }
    return t;
}

}  // namespace orvo
