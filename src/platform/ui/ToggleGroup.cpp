/*
 * Keeps a list of toggles without duplicates and switches the others off when one reports that it
 * is on. The toggles change their own state through their setters.
 */
#include "platform/ToggleGroup.h"

#include <algorithm>

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/Toggle.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(ToggleGroup)

void ToggleGroup::Load(const ComponentReader& r) { r.Read("allowSwitchOff", allowSwitchOff); }

void ToggleGroup::RegisterToggle(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    // Switching a toggle off can run listeners that register or unregister toggles, which would
    // invalidate a loop over toggles_ itself.
    auto copy = toggles_;
    for (Toggle* t : copy) {
        if (t == on || !t->isOn()) continue;
        if (sendCallback) t->set_isOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

}  // namespace orvo
