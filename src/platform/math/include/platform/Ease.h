#pragma once
namespace orvo {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine, OutBack };

// Maps linear progress t in [0, 1] through the easing curve.
float EaseValue(Ease ease, float t);

}  // namespace orvo
