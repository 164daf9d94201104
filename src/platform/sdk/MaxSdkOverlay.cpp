/*
 * Shows the simulator's state on screen: a full-screen advert with a countdown and close button,
 * and a banner bar. The objects are built once, on their own layer with their own camera, and
 * start hidden. After that OnFrameEnd copies the simulator's shown advert and banners into them
 * each frame. Control flows back in one place only, the close button, which asks the simulator to
 * end the advert.
 */
#include "platform/MaxSdkOverlay.h"

#include <cmath>
#include <string>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CanvasScaler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/MaxSdkSimulator.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"

namespace orvo {

namespace {
// Puts the object on the overlay's layer, without which the overlay camera's mask would leave it
// out. Equal anchors give a box of exactly `size`; anchors that span the parent stretch with it,
// and `size` is then added to the span, so zero fills the parent.
GameObject* Child(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size) {
    GameObject* o = Engine::Current()->scene().CreateGameObject(name, parent->transform());
    o->set_layer(MaxSdkOverlay::kLayer);
    auto* rt = o->AddComponent<RectTransform>();
    rt->set_anchorMin(anchorMin);
    rt->set_anchorMax(anchorMax);
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(pos);
    return o;
}

Text* Label(GameObject* o, const std::string& text, int size, Color color) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->font = TextFont::Bold;
    return t;
}
}  // namespace

void MaxSdkOverlay::Build() {
    Scene& scene = Engine::Current()->scene();
    GameObject* root = scene.CreateGameObject("MaxSdkOverlay");
    // The advert state lives in the engine's simulator, not in a scene, so its picture has to
    // outlast scene changes too.
    root->MarkDontDestroyOnLoad();
    root->transform()->set_position({0, 0, -5000});
    root_ = root;

    GameObject* camObj = scene.CreateGameObject("OverlayCamera", root->transform());
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    cam->depth = 100;
    // Keeps the picture already drawn, so the game stays visible around the banner and through the
    // slightly see-through advert.
    cam->clearColor = false;
    cam->cullingMask = 1u << kLayer;

    GameObject* canvasObj = scene.CreateGameObject("OverlayCanvas", root->transform());
    canvasObj->set_layer(kLayer);
    canvasObj->AddComponent<RectTransform>();
    canvasObj->AddComponent<CanvasScaler>();
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->sortingOrder = 1000;
    canvas->set_worldCamera(cam);

    // The banner first: a full-screen advert covers it.
    GameObject* banner = Child(canvasObj, "Banner", {0, 0}, {1, 0}, {0, 56}, {0, 112});
    banner->AddComponent<Image>()->color = Color(0.1f, 0.1f, 0.12f, 1);
    bannerText_ = Label(Child(banner, "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "", 28, Color(0.85f, 0.85f, 0.9f, 1));
    banner->SetActive(false);
    banner_ = banner;

    GameObject* ad = Child(canvasObj, "Advert", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    ad->AddComponent<Image>()->color = Color(0.05f, 0.06f, 0.09f, 0.96f);
    advert_ = ad;
    title_ = Label(Child(ad, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {640, 160}), "", 44, Color::white());
    countdown_ = Label(Child(ad, "Countdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {640, 100}), "", 36,
                       Color(1, 0.85f, 0.3f, 1));
    GameObject* close = Child(ad, "CloseBut", {1, 1}, {1, 1}, {-70, -140}, {96, 96});
    close->AddComponent<Image>()->color = Color(1, 1, 1, 0.9f);
    close_ = close->AddComponent<Button>();
    // Captures nothing and looks the simulator up at the click. The advert's objects are not
    // hidden here: OnFrameEnd does that once the simulator reports no shown advert.
    close_->onClick += [] {
        if (auto* sdk = MaxSdkSimulator::Current()) sdk->CloseShownAd();
    };
    // This label covers the whole button, so it must not catch the pointer in the button's place.
    Label(Child(close, "X", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "X", 48, Color(0.1f, 0.1f, 0.1f, 1))->raycastTarget = false;
    ad->SetActive(false);

}

void MaxSdkOverlay::OnFrameEnd() {
    MaxSdkSimulator* sdk = MaxSdkSimulator::Current();
    if (!sdk) return;
    // Built at the first frame end that finds no root, so nothing is made before the engine runs
    // frames.
    if (!root_) Build();

    const auto& shown = sdk->shownAd();
    if (GameObject* ad = advert_.get()) {
        ad->SetActive(shown.has_value());
        if (shown) {
            bool rewarded = shown->kind == MaxSdkAdKind::Rewarded;
            title_->text = std::string(rewarded ? "Rewarded advert" : "Advert") + "\n" + shown->id;
            // Rounded up so the last part of a second still reads 1: with a duration of 5 and 4.2
            // elapsed, 0.8 is left and "1 s" is shown. The max keeps an overrun from giving a
            // negative count.
            int left = static_cast<int>(std::ceil(std::max(0.0, shown->duration - shown->elapsed)));
            countdown_->text = rewarded ? "Reward in " + std::to_string(left) + " s" : std::to_string(left) + " s";
        }
    }
    // There is one bar for all banners, so the last shown one in creation order wins. The pointer
    // is used only within this call, as a later CreateBanner may move the list's elements.
    const MaxSdkSimulator::Banner* visible = nullptr;
    for (const auto& b : sdk->banners())
        if (b.shown) visible = &b;
    if (GameObject* banner = banner_.get()) {
        banner->SetActive(visible != nullptr);
        if (visible) bannerText_->text = "Banner advert  ·  " + visible->id;
    }
}

bool MaxSdkOverlay::advertShown() const { return advert_ && advert_->activeSelf(); }
bool MaxSdkOverlay::bannerShown() const { return banner_ && banner_->activeSelf(); }

}  // namespace orvo
