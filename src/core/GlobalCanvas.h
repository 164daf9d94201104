#pragma once
// The UI root: the main canvas with its four layers, the registry of
// screens by name, and the screen/world/canvas conversions.
#include <array>
#include <map>
#include <string>

#include "core/SingleMono.h"
#include "core/UIBase.h"
#include "core/UILayer.h"
#include "platform/Ref.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace orvo {
class Camera;
class CanvasGroup;
class Transform;
}

class GlobalCanvas : public OrvoEngine::SingleMono<GlobalCanvas> {
public:
    const char* TypeName() const override { return "GlobalCanvas"; }

    static constexpr const char* kRootTemplate = "Prefabs/UI/GlobalCanvasGroup";
    // Every screen the game opens or finds by name ("Prefabs/UI/" + name).
    static constexpr std::array<const char*, 8> kScreens = {
        "BootScreenUI", "StartUI", "TopCoinUI", "ShopUI", "EndUI", "ReviveUI", "CoinLevelEndUI", "RanBoxUI"};

    std::map<std::string, orvo::Ref<UIBase>> UIObjects;
    orvo::Transform* MainCanvas = nullptr;
    orvo::CanvasGroup* MaskCanvasGroup = nullptr;
    orvo::Camera* UICamera = nullptr;

    void Init();

    // The registered screen of that name, created (hidden, Init run) under
    // the layer on first use; null when the template is missing or the
    // screen is not a T.
    template <class T>
    T* FindUI(const std::string& uiName, UILayer uILayer) {
        return dynamic_cast<T*>(FindScreen(uiName, uILayer));
    }
    orvo::Transform* GetUILayer(UILayer uILayer) const;
    void OpenUI(const std::string& uiName, UILayer uILayer);
    void CloceUI(const std::string& uiName);

    void UIToScreen(const orvo::Vector2& v2, orvo::Vector3& v3) const;
    orvo::Vector3 CalWorldPositionToLocalRect(const orvo::Vector3& worldPosition) const;
    void ScreenToLocal(const orvo::Vector2& v2, orvo::Vector2& pos) const;

private:
    UIBase* FindScreen(const std::string& uiName, UILayer uILayer);
    orvo::CanvasGroup* canvasGroup = nullptr;
};
