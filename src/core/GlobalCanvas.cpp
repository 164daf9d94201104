/*
 * Builds the UI root from its template, creates screens by name on first use, and converts points
 * between screen, world and canvas space. Init must come first, because opening, closing and the
 * conversions dereference the pointers it sets. OpenUI and CloceUI both reach screens through
 * FindScreen, which reuses the entry in UIObjects or builds a hidden one, and both switch canvas
 * input off while they work.
 */
#include "core/GlobalCanvas.h"

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Application.h"
#include "platform/CanvasGroup.h"
#include "platform/ContentError.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/RectTransformUtility.h"
#include "platform/Resources.h"

using namespace orvo;

namespace {
constexpr const char* kRootTemplate = GlobalCanvas::kRootTemplate;

// Turns a missing child into a ContentError that names the template file, so Init can chain
// lookups without null checks.
Transform* RequireChild(Transform* parent, const char* name) {
    Transform* t = parent->Find(name);
    if (!t) throw ContentError(Resources::FilePath(kRootTemplate), "", std::string("the UI root has no child \"") + name + "\"");
    return t;
}
}  // namespace

void GlobalCanvas::Init() {
    GameObject* root = Resources::Instantiate(kRootTemplate, nullptr);
    if (!root) throw ContentError(kRootTemplate, "", "missing UI root template");
    root->set_name("GlobalCanvasGroup");
    MainCanvas = RequireChild(root->transform(), "GlobalCanvas");
    MaskCanvasGroup = RequireChild(MainCanvas, "UIMask")->gameObject()->GetComponent<CanvasGroup>();
    canvasGroup = MainCanvas->gameObject()->GetComponent<CanvasGroup>();
    UICamera = RequireChild(root->transform(), "UICamera")->gameObject()->GetComponent<Camera>();
    // GetComponent can give null even when the child exists, so the three required components are
    // checked together before anything uses them.
    if (!canvasGroup || !MaskCanvasGroup || !UICamera)
        throw ContentError(Resources::FilePath(kRootTemplate), "", "the UI root needs canvas groups on GlobalCanvas and UIMask and a camera on UICamera");
    if (auto* canvas = MainCanvas->gameObject()->GetComponent<Canvas>()) canvas->set_worldCamera(UICamera);
}

Transform* GlobalCanvas::GetUILayer(UILayer uILayer) const {
    // The enum's value is used as a child index, so the order of children under the main canvas in
    // the template must agree with UILayer. Before Init the result is null.
    return MainCanvas ? MainCanvas->GetChild(static_cast<int>(uILayer)) : nullptr;
}

// The layer counts only when the screen is created; a registered screen is returned as it is,
// without being moved to the layer asked for.
UIBase* GlobalCanvas::FindScreen(const std::string& uiName, UILayer uILayer) {
    auto it = UIObjects.find(uiName);
    // An entry whose screen has been destroyed holds an empty Ref and is treated like a missing
    // one, so the screen is built again.
    if (it == UIObjects.end() || !it->second) {
        const Template* t = Resources::Load("Prefabs/UI/" + uiName);
        if (!t) {
            Log::Error("未找到该UI界面：{}", uiName);
            return nullptr;
        }
        GameObject* obj = t->Instantiate(GetUILayer(uILayer));
        obj->SetActive(false);
        obj->set_name(uiName);
        auto* screen = obj->GetComponent<UIBase>();
        if (!screen) throw ContentError(t->file(), "", "screen template has no screen component");
        screen->Init();
        // Registered only after Init has returned, so a screen whose Init throws never gets into
        // the map. Plain insert would keep a stale empty entry; insert_or_assign replaces it.
        it = UIObjects.insert_or_assign(uiName, Ref<UIBase>(screen)).first;
    }
    return it->second.get();
}

void GlobalCanvas::OpenUI(const std::string& uiName, UILayer uILayer) {
    // Taps are ignored while the screen is looked up and opened. The early return in the catch
    // block has to restore input itself, as it skips the last line.
    canvasGroup->interactable = canvasGroup->blocksRaycasts = false;
    UIBase* screen = nullptr;
    try {
        screen = FindUI<UIBase>(uiName, uILayer);
    } catch (const ContentError& e) {
        // A screen that cannot be built leaves the player as stuck as a missing one.
        canvasGroup->interactable = canvasGroup->blocksRaycasts = true;
        Application::Fail("OpenUI(\"" + uiName + "\")", e.what());
        return;
    }
    if (screen) {
        // The data is refreshed before the screen opens, and becoming the last sibling draws it
        // over the others in its layer.
        screen->ChangeUIData();
        screen->transform()->SetAsLastSibling();
        screen->Open();
    } else if (!Resources::Exists("Prefabs/UI/" + uiName)) {
        // Without the screen the player is left with nothing to tap.
        Application::Fail("OpenUI(\"" + uiName + "\")", "missing screen template \"Prefabs/UI/" + uiName + "\"");
    }
    canvasGroup->interactable = canvasGroup->blocksRaycasts = true;
}

void GlobalCanvas::CloceUI(const std::string& uiName) {
    canvasGroup->interactable = canvasGroup->blocksRaycasts = false;
    // Middle matters only if the name is not registered yet; a screen opened earlier is found
    // whatever layer it sits in.
    if (UIBase* screen = FindUI<UIBase>(uiName, UILayer::Middle)) screen->Close();
    canvasGroup->interactable = canvasGroup->blocksRaycasts = true;
}

void GlobalCanvas::UIToScreen(const Vector2& v2, Vector3& v3) const {
    RectTransformUtility::ScreenPointToWorldPointInRectangle(
        MainCanvas->gameObject()->GetComponent<RectTransform>(), v2, UICamera, v3);
}

void GlobalCanvas::ScreenToLocal(const Vector2& v2, Vector2& pos) const {
    RectTransformUtility::ScreenPointToLocalPointInRectangle(
        MainCanvas->gameObject()->GetComponent<RectTransform>(), v2, UICamera, pos);
}

// Goes through screen space: the main camera projects the world point to pixels, then the UI
// camera maps those into the main canvas's rectangle. With no main camera the input is taken as
// screen coordinates already, and a failed mapping gives the canvas origin.
Vector3 GlobalCanvas::CalWorldPositionToLocalRect(const Vector3& worldPosition) const {
    Camera* main = Camera::main();
    Vector3 screen = main ? main->WorldToScreenPoint(worldPosition) : worldPosition;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            MainCanvas->gameObject()->GetComponent<RectTransform>(), {screen.x, screen.y}, UICamera, local))
        local = Vector2::zero();
    return {local.x, local.y, 0};
}
