#pragma once
// A horizontal slider: dragging or pressing along its rectangle sets the
// value between minValue and maxValue (rounded when wholeNumbers);
// listeners hear only real changes. `fillRect` and `handleRect` (paths)
// follow the value.
#include <string>

#include "platform/Action.h"
#include "platform/Ref.h"
#include "platform/Selectable.h"

namespace orvo {

class RectTransform;

class Slider : public Selectable, public DragHandler, public BeginDragHandler {
public:
    const char* TypeName() const override { return "Slider"; }
    void Load(const ComponentReader& reader) override;
    void Awake() override;

    Action<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    void set_minValue(float v) { minValue_ = v; Set(value_, false); }
    void set_maxValue(float v) { maxValue_ = v; Set(value_, false); }
    void set_wholeNumbers(bool w) { wholeNumbers_ = w; Set(value_, false); }
    float value() const { return value_; }
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    void SetFromScreen(const Vector2& screen);
    void UpdateVisuals();
    float minValue_ = 0, maxValue_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    Ref<RectTransform> fillRect_, handleRect_;
    std::string fillPath_, handlePath_;
};

}  // namespace orvo
