/*
 * Switches a screen's input through the canvas group on its root and routes button clicks through
 * that switch. Init has to run first, since it binds the group that the other methods act on. A
 * click turns input off before its action runs, and the way the button was bound decides whether
 * it comes back on.
 */
#include "core/UIBase.h"

#include "core/OrvoGameManager.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/ContentError.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"

void UIBase::SetInput(bool on) {
    // Before Init has bound a group there is nothing to switch, so an early call has no effect.
    if (!canvasGroup) return;
    canvasGroup->interactable = on;
    canvasGroup->blocksRaycasts = on;
}

void UIBase::Init() {
    canvasGroup = GetComponent<orvo::CanvasGroup>();
    if (!canvasGroup) throw orvo::ContentError("", "", "screen " + gameObject()->name() + " has no CanvasGroup on its root");
    SetInput(false);
}

void UIBase::Open() { SetInput(true); }

void UIBase::Close() { SetInput(false); }

void UIBase::ClickEvent(const UIAction& action) {
    SetInput(false);
    // An empty std::function would throw when called, so a button may be bound without an action.
    if (action) action();
    SetInput(true);
}

void UIBase::SetTriggerVisible(bool SetVisible) { SetInput(SetVisible); }

void UIBase::AddClickEvent(orvo::Button* button, UIAction action, bool IsOnce) {
    if (!button) return;
    // The listener holds the screen weakly: a click after the screen is gone does nothing.
    orvo::Ref<UIBase> self(this);
    button->onClick += [self, action = std::move(action), IsOnce] {
        if (!self) return;
        if (IsOnce) self->ClickEventOnce(action);
        else self->ClickEvent(action);
    };
}

void UIBase::ClickEventOnce(const UIAction& action) {
    SetInput(false);
    if (action) action();
}

std::shared_ptr<orvo::Sprite> UIBase::SetLanguage(const std::string& path) {
    // The suffix is read at each call, so a picture loaded earlier keeps its old language until it
    // is requested again.
    return orvo::Sprite::Load(path + OrvoGameManager::Instance()->LanguageImageID);
}
