/*
 * Keeps the canvas rectangle matched to the screen size in canvas units and, when a world camera
 * is set, fits that camera to the canvas. Refresh() does both, from Awake(), from LateUpdate() and
 * when the camera is replaced. The rectangle is rewritten only after a change of screen size or
 * camera, while the camera follows the canvas transform at each refresh.
 */
#include "platform/Canvas.h"

#include "platform/Camera.h"
#include "platform/CanvasScaler.h"
#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Screen.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(Canvas)

void Canvas::Load(const ComponentReader& r) {
    r.Read("camera", cameraPath_);
    r.Read("sortingOrder", sortingOrder);
}

void Canvas::Awake() {
    // Touches reach the UI through the event system; it exists with the first canvas.
    Engine::Current()->GetOrCreateSystem<EventSystem>();
    if (!cameraPath_.empty()) {
        Transform* root = transform()->root();
        Transform* t = root->Find(cameraPath_);
        if (t) worldCamera_ = t->gameObject()->GetComponent<Camera>();
    }
    Refresh();
}

void Canvas::LateUpdate() { Refresh(); }

void Canvas::set_worldCamera(Camera* camera) {
    worldCamera_ = camera;
    // No screen is -1 wide, so the next Refresh() recomputes the scale and the rectangle.
    lastWidth_ = -1;
    Refresh();
}

void Canvas::Refresh() {
    int w = Screen::width(), h = Screen::height();
    auto* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    if (w != lastWidth_ || h != lastHeight_) {
        lastWidth_ = w;
        lastHeight_ = h;
        auto* scaler = GetComponent<CanvasScaler>();
        scaleFactor_ = scaler ? scaler->ScaleFactorFor(static_cast<float>(w), static_cast<float>(h)) : 1.0f;
        rt->set_anchorMin({0.5f, 0.5f});
        rt->set_anchorMax({0.5f, 0.5f});
        rt->set_pivot({0.5f, 0.5f});
        // Pixels divided by the scale: a 1440 pixel wide screen at factor 2 gives 720 units.
        rt->set_sizeDelta({w / scaleFactor_, h / scaleFactor_});
    }
    if (Camera* cam = worldCamera_.get()) {
        Vector3 scale = transform()->lossyScale();
        cam->orthographic = true;
        // Half the canvas height in world units: 2560 pixels at factor 2 and scale 0.01 give 1280
        // * 0.5 * 0.01 = 6.4.
        cam->orthographicSize = (h / scaleFactor_) * 0.5f * scale.y;
        Transform* ct = cam->transform();
        Vector3 centre = transform()->position();
        ct->set_rotation(transform()->rotation());
        // Standing 100 units back puts the canvas plane between the near plane at 0.1 and the far
        // plane at 1000.
        ct->set_position(centre - transform()->forward() * 100.0f);
        cam->nearClipPlane = 0.1f;
        cam->farClipPlane = 1000.0f;
    }
}

}  // namespace orvo
