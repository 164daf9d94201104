#pragma once
// Base of the controls: an interactable flag (combined with the canvas
// groups above) and a target graphic tinted while pressed or disabled.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/EventHandlers.h"
#include "platform/Ref.h"

namespace orvo {

class Graphic;

class Selectable : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    const char* TypeName() const override { return "Selectable"; }
    void Load(const ComponentReader& reader) override;
    void Awake() override;

    bool interactable = true;
    // False when its own flag or an enclosing canvas group says so.
    bool IsInteractable() const;

    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void set_targetGraphic(Graphic* g);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void LateUpdate() override;

    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

protected:
    void LoadSelectable(const ComponentReader& reader);

private:
    void ApplyTint();
    Ref<Graphic> targetGraphic_;
    std::string targetPath_;
    Color baseColor_ = Color::white();
    bool pressed_ = false;
    int lastState_ = -1;
};

}  // namespace orvo
