#pragma once
// Scales a canvas from its reference resolution (720 × 1280 portrait) to
// the screen, blending width and height matching in log space.
#include "platform/Component.h"
#include "platform/Vector2.h"

namespace orvo {

class CanvasScaler : public Component {
public:
    const char* TypeName() const override { return "CanvasScaler"; }
    void Load(const ComponentReader& reader) override;

    Vector2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0.5f;  // 0 = match width, 1 = match height

    float ScaleFactorFor(float screenWidth, float screenHeight) const;
};

}  // namespace orvo
