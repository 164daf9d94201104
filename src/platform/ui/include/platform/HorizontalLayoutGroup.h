#pragma once
// Lays out the active children with rectangles from left to right, inside
// the padding, `spacing` apart, centred vertically. Runs whenever the set of
// children or their sizes change (checked each frame) and on demand.
#include "platform/Behaviour.h"

namespace orvo {

class HorizontalLayoutGroup : public Behaviour {
public:
    const char* TypeName() const override { return "HorizontalLayoutGroup"; }
    void Load(const ComponentReader& reader) override;
    void OnEnable() override { Layout(); }
    void LateUpdate() override { Layout(); }

    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    float spacing = 0;
    // "left" | "center" | "right": where the row sits when narrower than the rectangle.
    int alignment = 0;  // -1 left, 0 centre, 1 right

    void Layout();
};

}  // namespace orvo
