/*
 * Computes the canvas scale by blending the width and height ratios to the reference resolution in
 * log space.
 */
#include "platform/CanvasScaler.h"

#include <cmath>

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(CanvasScaler)

void CanvasScaler::Load(const ComponentReader& r) {
    r.Read("referenceResolution", referenceResolution);
    r.Read("match", matchWidthOrHeight);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
        r.Child("referenceResolution").Fail("the reference resolution must be positive");
}

float CanvasScaler::ScaleFactorFor(float w, float h) const {
    if (w <= 0 || h <= 0) return 1;
    float lw = std::log2(w / referenceResolution.x);
    float lh = std::log2(h / referenceResolution.y);
    // At match 0.5, ratios 2 and 0.5 have logs 1 and -1, which blend to 0 and give factor 1, not
    // the plain average 1.25.
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

}  // namespace orvo
