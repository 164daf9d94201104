#pragma once
// A control that fires its click listeners on press and release over it.
#include "platform/Action.h"
#include "platform/Selectable.h"

namespace orvo {

class Button : public Selectable, public PointerClickHandler {
public:
    const char* TypeName() const override { return "Button"; }

    Action<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    // A click as if tapped (does nothing when not interactable).
    void Press();
};

}  // namespace orvo
