/*
 * Holds an on/off state, mirrors it in the enabled flag of a graphic, and cooperates with a group
 * that turns the other toggles off when one comes on. Clicks and both public setters meet in Set,
 * where the group's rules are applied. Joining a group goes through set_group, so that membership
 * and state stay in step.
 */
#include "platform/Toggle.h"

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/ObjectPath.h"
#include "platform/ToggleGroup.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(Toggle)

Toggle::~Toggle() {
    // Keeps the group's list from holding a toggle that is gone. Repeating it after OnDestroy does
    // no harm, as erasing an absent entry changes nothing.
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::Load(const ComponentReader& r) {
    LoadSelectable(r);
    r.Read("isOn", isOn_);
    r.Read("graphic", graphicPath_);
    r.Read("group", groupPath_);
}

void Toggle::Awake() {
    Selectable::Awake();
    if (!graphicPath_.empty())
        if (Transform* t = ObjectPath::Resolve(transform(), graphicPath_)) graphic_ = t->gameObject()->GetComponent<Graphic>();
    if (!groupPath_.empty())
        if (Transform* t = ObjectPath::Resolve(transform(), groupPath_)) set_group(t->gameObject()->GetComponent<ToggleGroup>());
    ShowState();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::set_graphic(Graphic* g) {
    graphic_ = g;
    ShowState();
}

void Toggle::set_group(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    group_ = g;
    if (g) {
        g->RegisterToggle(this);
        // A toggle that joins while on takes over: the members already on are switched off.
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::set_isOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.get();
    // The last toggle of a group that must keep one on stays on.
    if (!value && g && !g->allowSwitchOff) {
        bool anotherOn = false;
        for (Toggle* t : g->toggles())
            if (t != this && t->isOn()) anotherOn = true;
        if (!anotherOn) return;
    }
    // Must be stored before the group is notified. The others are then switched off through this
    // same method, and in a group without allowSwitchOff they may go off only because they find
    // this one on.
    isOn_ = value;
    if (value && g) g->NotifyToggleOn(this, notify);
    ShowState();
    // Comes last, so listeners see the others already off and the graphic updated.
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowState() {
    if (Graphic* g = graphic_.get()) g->set_enabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    set_isOn(!isOn_);
}

}  // namespace orvo
