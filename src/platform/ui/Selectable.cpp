/*
 * Tints a target graphic for the normal, pressed or disabled state. Pointer events record the
 * press, and LateUpdate() reapplies the tint, so a change in interactable or in a canvas group
 * shows without an event.
 */
#include "platform/Selectable.h"

#include "platform/CanvasGroup.h"
#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/ObjectPath.h"

namespace orvo {

void Selectable::LoadSelectable(const ComponentReader& r) {
    r.Read("interactable", interactable);
    r.Read("targetGraphic", targetPath_);
    r.Read("pressedColor", pressedColor);
    r.Read("disabledColor", disabledColor);
}

void Selectable::Load(const ComponentReader& r) { LoadSelectable(r); }

void Selectable::Awake() {
    if (!targetPath_.empty()) {
        if (Transform* t = ObjectPath::Resolve(transform(), targetPath_))
            targetGraphic_ = t->gameObject()->GetComponent<Graphic>();
    }
    // Also the fallback when the path resolves to nothing or to an object without a Graphic.
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
    if (targetGraphic_) baseColor_ = targetGraphic_->color;
}

void Selectable::set_targetGraphic(Graphic* g) {
    targetGraphic_ = g;
    if (g) baseColor_ = g->color;
    // -1 means no state has been applied, so the next ApplyTint() does its full work on the new
    // graphic.
    lastState_ = -1;
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) { pressed_ = IsInteractable(); ApplyTint(); }
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; ApplyTint(); }
void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic_.get();
    if (!g) return;
    // Disabled wins over pressed.
    int state = !IsInteractable() ? 2 : pressed_ ? 1 : 0;
    if (state == lastState_) return;
    // Leaving the pressed or disabled state does not read the colour back, as it then contains the
    // tint, which would be multiplied in again.
    if (lastState_ == -1 || lastState_ == 0) baseColor_ = g->color;  // code may have recoloured it
    lastState_ = state;
    Color tint = state == 2 ? disabledColor : state == 1 ? pressedColor : normalColor;
    g->color = baseColor_ * tint;
}

}  // namespace orvo
