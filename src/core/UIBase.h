#pragma once
// Base of every screen: its input switch (the canvas group on its root) and
// the life-cycle hooks the UI root calls.
#include <functional>
#include <memory>
#include <string>

#include "platform/Behaviour.h"

namespace orvo {
class Button;
class CanvasGroup;
class Sprite;
}

class UIBase : public orvo::Behaviour {
public:
    using UIAction = std::function<void()>;

    const char* TypeName() const override { return "UIBase"; }

    // Binds the canvas group of the screen's own object, input off.
    virtual void Init();
    // Called by OpenUI before Open; empty here.
    virtual void ChangeUIData() {}
    // Input on; showing the screen is the override's business.
    virtual void Open();
    // Input off; hiding the screen is the override's business.
    virtual void Close();
    // Input off while the action runs, then on again.
    virtual void ClickEvent(const UIAction& action);

    void SetTriggerVisible(bool SetVisible);
    // Clicks of the button run the action through ClickEventOnce when
    // IsOnce, else through the virtual ClickEvent.
    void AddClickEvent(orvo::Button* button, UIAction action, bool IsOnce);
    // Input off, then the action; the input stays off until the next Open
    // or SetTriggerVisible(true), so a button bound this way fires once.
    void ClickEventOnce(const UIAction& action);
    // The picture at `path` + the language suffix ("_cn" / "_en"), or null.
    std::shared_ptr<orvo::Sprite> SetLanguage(const std::string& path);

    orvo::CanvasGroup* inputGroup() const { return canvasGroup; }

protected:
    orvo::CanvasGroup* canvasGroup = nullptr;
    void SetInput(bool on);
};
