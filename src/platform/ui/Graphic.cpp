/*
 * Holds what drawable UI components share: colour, raycast flag, access to their rectangle and
 * canvas, and membership of a process-wide list of graphics.
 */
#include "platform/Graphic.h"

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/ComponentReader.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace orvo {

namespace {
std::vector<Graphic*>& Live() {
    static std::vector<Graphic*> list;
    return list;
}
}  // namespace

Graphic::Graphic() { Live().push_back(this); }
Graphic::~Graphic() { std::erase(Live(), this); }

// Lists graphics in construction order, inactive ones included, so callers filter. It is the live
// list: creating or destroying a graphic during a loop over it invalidates the iterators.
const std::vector<Graphic*>& Graphic::all() { return Live(); }

void Graphic::LoadGraphic(const ComponentReader& r) {
    r.Read("color", color);
    r.Read("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::EffectiveAlpha(gameObject()); }

}  // namespace orvo
