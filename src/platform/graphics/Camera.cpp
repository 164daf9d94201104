/*
 * Keeps a list of enabled cameras and converts between world, viewport and screen space. World
 * points go through worldToCameraMatrix and projectionMatrix, then are scaled to pixels;
 * ScreenPointToRay goes the other way with trigonometry instead of inverting those matrices. A
 * change to the projection must therefore be made in both directions, or picking no longer matches
 * the picture.
 */
#include "platform/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(Camera)

namespace {
// A function-local static is built on first use, so the list does not depend on the order in which
// files are initialized.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

void Camera::Load(const ComponentReader& r) {
    r.Read("fieldOfView", fieldOfView);
    r.Read("near", nearClipPlane);
    r.Read("far", farClipPlane);
    r.Read("orthographic", orthographic);
    r.Read("orthographicSize", orthographicSize);
    r.Read("depth", depth);
    r.Read("background", backgroundColor);
    r.Read("clearColor", clearColor);
    // The mask passes through a signed int, so -1 in the data sets every bit. Starting from the
    // current mask keeps it when the member is absent.
    int mask = static_cast<int>(cullingMask);
    r.Read("cullingMask", mask);
    cullingMask = static_cast<unsigned>(mask);
}

// Erasing a pointer that is no longer listed does nothing, so disable, destroy and destructor can
// each do it in turn.
Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() { std::erase(Enabled(), this); }
void Camera::OnDestroy() { std::erase(Enabled(), this); }

float Camera::pixelWidth() const { return static_cast<float>(Screen::width()); }
float Camera::pixelHeight() const { return static_cast<float>(Screen::height()); }

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // orthographicSize is half the height of the view: size 5 with aspect 2 shows -10 to 10
        // across and -5 to 5 up.
        float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The camera looks along +z; GL clip space looks along -z.
    Matrix4x4 camToWorld = Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
    return Matrix4x4::Scale({1, 1, -1}) * camToWorld.inverse();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1);
    // Avoids a division by zero for points whose clip w is 0.
    float w = clip.w != 0 ? clip.w : 1e-6f;
    // Maps -1..1 to 0..1 and turns z back to positive ahead: a point 10 units in front has view.z
    // -10 and returns 10. Check that z is positive before using x and y.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    // Pixels become -1..1: x 600 on a width of 800 gives 0.5.
    float nx = screen.x / pixelWidth() * 2 - 1;
    float ny = screen.y / pixelHeight() * 2 - 1;
    Transform* t = transform();
    if (orthographic) {
        // Orthographic rays are parallel, so the pixel shifts the origin within the camera's plane
        // and the direction stays the same.
        Vector3 origin = t->position() + t->right() * (nx * orthographicSize * aspect()) +
                         t->up() * (ny * orthographicSize);
        return {origin, t->forward()};
    }
    // The field of view is vertical, in degrees. At 90 tanHalf is 1, so the top edge looks along
    // (0, 1, 1) before normalizing.
    float tanHalf = std::tan(fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    Vector3 dirLocal(nx * tanHalf * aspect(), ny * tanHalf, 1);
    return {t->position(), (t->rotation() * dirLocal).normalized()};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Ray ray = ScreenPointToRay({screen.x, screen.y});
    if (orthographic) return ray.GetPoint(screen.z);
    // z is the distance along the view axis, not along the ray.
    float along = Vector3::Dot(ray.direction, transform()->forward());
    // If the ray's forward part is 0.5, a depth of 10 needs 20 units along the ray.
    return ray.GetPoint(along != 0 ? screen.z / along : screen.z);
}

// Among several matches the one enabled earliest wins; disabling and enabling a camera moves it to
// the end of the list.
Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->CompareTag("MainCamera") && c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Enabled())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Lower depth comes first, and the stable sort keeps the order of enabling for equal depths.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace orvo
