#pragma once
// An on/off control: `graphic` shows the on state over the background
// (`targetGraphic`); value changes are announced only when the value
// changes. In a group, switching one on switches the others off.
#include <string>

#include "platform/Action.h"
#include "platform/Ref.h"
#include "platform/Selectable.h"

namespace orvo {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
public:
    ~Toggle() override;
    const char* TypeName() const override { return "Toggle"; }
    void Load(const ComponentReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

    Action<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void set_isOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    Graphic* graphic() const { return graphic_.get(); }
    void set_graphic(Graphic* g);
    ToggleGroup* group() const { return group_.get(); }
    void set_group(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;

private:
    void Set(bool value, bool notify);
    void ShowState();
    bool isOn_ = false;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    std::string graphicPath_, groupPath_;
};

}  // namespace orvo
