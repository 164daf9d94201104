#pragma once
// The root of a UI tree. Its rectangle is the screen in canvas units
// (pixels divided by the scaler's factor); the UI camera is kept
// orthographic over it, so that canvas units map one to one onto the view.
#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace orvo {

class Camera;

class Canvas : public Behaviour {
public:
    const char* TypeName() const override { return "Canvas"; }
    void Load(const ComponentReader& reader) override;
    void Awake() override;
    void LateUpdate() override;

    // The camera that renders this canvas (set by content or code).
    void set_worldCamera(Camera* camera);
    Camera* worldCamera() const { return worldCamera_.get(); }

    float scaleFactor() const { return scaleFactor_; }
    int sortingOrder = 0;

    // Sizes the canvas for the current screen and places the camera.
    // Cheap when nothing changed.
    void Refresh();

private:
    Ref<Camera> worldCamera_;
    std::string cameraPath_;  // resolved from the canvas' root at Awake
    float scaleFactor_ = 1;
    int lastWidth_ = -1, lastHeight_ = -1;
};

}  // namespace orvo
