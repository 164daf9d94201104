#pragma once
// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
#include <vector>

#include "platform/Behaviour.h"

namespace orvo {

class Toggle;

class ToggleGroup : public Behaviour {
public:
    const char* TypeName() const override { return "ToggleGroup"; }
    void Load(const ComponentReader& reader) override;

    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Switches every other toggle off (announcing it when sendCallback).
    void NotifyToggleOn(Toggle* on, bool sendCallback = true);
    bool AnyTogglesOn() const;
    const std::vector<Toggle*>& toggles() const { return toggles_; }

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace orvo
