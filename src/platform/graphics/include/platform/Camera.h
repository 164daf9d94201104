#pragma once
// A camera looking along its local +z. Perspective (60° vertical field of
// view unless content says otherwise) or orthographic.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/Matrix4x4.h"
#include "platform/Ray.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace orvo {

class Camera : public Behaviour {
public:
    static constexpr int kUILayer = 5;

    ~Camera() override;
    const char* TypeName() const override { return "Camera"; }
    void Load(const ComponentReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float depth = 0;             // draw order: lower first
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    bool clearColor = true;      // false: clear depth only (overlays)
    unsigned cullingMask = ~0u;  // bit per layer

    // Screen size in pixels the camera renders to (the game window).
    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const { return pixelWidth() / pixelHeight(); }

    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;

    // x, y in pixels (origin bottom left), z = distance in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Ray ScreenPointToRay(const Vector2& screen) const;

    // The first enabled camera tagged "MainCamera".
    static Camera* main();
    // Enabled cameras in draw order (depth, then enabling order).
    static std::vector<Camera*> allCameras();
};

}  // namespace orvo
