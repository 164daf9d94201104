/*
 * Turns a pointer click, or a direct Press() call, into onClick while the button is interactable
 * and active.
 */
#include "platform/Button.h"

#include "platform/ComponentRegistry.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(Button)

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

}  // namespace orvo
