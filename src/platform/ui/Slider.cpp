/*
 * Turns a pointer position into a number between two bounds and shows it by moving the anchors of
 * a fill and a handle rectangle. Presses and drags go through SetFromScreen, which maps the
 * position to a value; Set limits the value, redraws and tells listeners about a change. Load
 * stores the rectangle paths as text, and Awake must resolve them before the loaded value can be
 * shown.
 */
#include "platform/Slider.h"

#include <cmath>

#include "platform/Canvas.h"
#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/ObjectPath.h"
#include "platform/RectTransform.h"
#include "platform/RectTransformUtility.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(Slider)

void Slider::Load(const ComponentReader& r) {
    LoadSelectable(r);
    r.Read("minValue", minValue_);
    r.Read("maxValue", maxValue_);
    r.Read("wholeNumbers", wholeNumbers_);
    r.Read("value", value_);
    r.Read("fillRect", fillPath_);
    r.Read("handleRect", handlePath_);
}

void Slider::Awake() {
    Selectable::Awake();
    auto find = [this](const std::string& p) -> RectTransform* {
        if (p.empty()) return nullptr;
        Transform* t = ObjectPath::Resolve(transform(), p);
        return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
    };
    fillRect_ = find(fillPath_);
    handleRect_ = find(handlePath_);
    Set(value_, false);
}

// Equal bounds give 0 instead of a division by zero. Reversed bounds work too: from 10 down to 0,
// a value of 8 gives (8 - 10) / (0 - 10) = 0.2.
float Slider::normalizedValue() const {
    if (maxValue_ == minValue_) return 0;
    return Mathf::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::Set(float v, bool notify) {
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    // Compared after clamping and rounding, so a drag within one whole step (2.6 to 2.9, both 3)
    // fires no event.
    bool changed = v != value_;
    value_ = v;
    // Runs even when the value is unchanged, because Awake passes in the value already stored and
    // still needs the rectangles placed.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    if (RectTransform* f = fillRect_.get()) {
        f->set_anchorMin({0, f->anchorMin().y});
        f->set_anchorMax({n, f->anchorMax().y});
    }
    if (RectTransform* h = handleRect_.get()) {
        h->set_anchorMin({n, h->anchorMin().y});
        h->set_anchorMax({n, h->anchorMax().y});
    }
}

void Slider::SetFromScreen(const Vector2& screen) {
    if (!IsInteractable()) return;
    auto* rt = GetComponent<RectTransform>();
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    if (!rt || !canvas) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, canvas->worldCamera(), local)) return;
    Rect r = rt->rect();
    // Both numbers are relative to the pivot, hence the subtraction: with r.x = -100, width 200
    // and local.x = 50, n is 150 / 200 = 0.75. A rectangle without width counts as 0.
    float n = r.width > 0 ? Mathf::Clamp01((local.x - r.x) / r.width) : 0;
    set_value(minValue_ + (maxValue_ - minValue_) * n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromScreen(e.position);
}
void Slider::OnBeginDrag(PointerEventData& e) { SetFromScreen(e.position); }
void Slider::OnDrag(PointerEventData& e) { SetFromScreen(e.position); }

}  // namespace orvo
