#include "app/AutoplayHeightField.h"

#include <cmath>
#include <cstring>

#include "platform/BoxCollider.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

using namespace orvo;

void AutoplayHeightField::Build(const GameObject* layout) {
    faces_.clear();
    if (!layout) return;
    for (Collider* c : layout->GetComponentsInChildren<Collider>()) {
        if (!c->enabled() || c->isTrigger() || c->gameObject()->tag() != "Plane") continue;
        auto* box = dynamic_cast<const BoxCollider*>(c);
        if (!box) continue;
        const Transform* t = box->transform();
        Vector3 h = box->size() * 0.5f;
        Vector3 ox = t->TransformPoint(box->center() + Vector3(h.x, 0, 0)) - t->TransformPoint(box->center());
        Vector3 oy = t->TransformPoint(box->center() + Vector3(0, h.y, 0)) - t->TransformPoint(box->center());
        Vector3 oz = t->TransformPoint(box->center() + Vector3(0, 0, h.z)) - t->TransformPoint(box->center());
        // The face that looks most upward is the one a ball rolls on.
        Vector3 axes[3] = {ox, oy, oz};
        int up = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(axes[i].normalized().y) > std::fabs(axes[up].normalized().y)) up = i;
        Vector3 normal = axes[up].y >= 0 ? axes[up] : -axes[up];
        Face f;
        f.centre = t->TransformPoint(box->center()) + normal;
        f.normal = normal.normalized();
        f.axisX = axes[(up + 1) % 3];
        f.axisZ = axes[(up + 2) % 3];
        f.halfX = f.axisX.magnitude();
        f.halfZ = f.axisZ.magnitude();
        if (f.halfX <= 0 || f.halfZ <= 0 || f.normal.y < 0.3f) continue;
        f.axisX = f.axisX / f.halfX;
        f.axisZ = f.axisZ / f.halfZ;
        faces_.push_back(f);
    }
}

bool AutoplayHeightField::OnFace(const Face& f, float x, float z, float* y) const {
    // Where the vertical line through (x, z) meets the face's plane.
    float py = f.centre.y - (f.normal.x * (x - f.centre.x) + f.normal.z * (z - f.centre.z)) / f.normal.y;
    Vector3 d(x - f.centre.x, py - f.centre.y, z - f.centre.z);
    if (std::fabs(Vector3::Dot(d, f.axisX)) > f.halfX || std::fabs(Vector3::Dot(d, f.axisZ)) > f.halfZ) return false;
    *y = py;
    return true;
}

float AutoplayHeightField::HeightAt(float x, float z) const {
    float best = kNone, y = 0;
    for (const Face& f : faces_)
        if (OnFace(f, x, z, &y) && y > best) best = y;
    return best;
}

void AutoplayHeightField::AddBits(std::vector<std::uint32_t>& key) const {
    auto add = [&](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        key.push_back(bits);
    };
    key.push_back(static_cast<std::uint32_t>(faces_.size()));
    for (const Face& f : faces_)
        for (const orvo::Vector3& v : {f.centre, f.axisX, f.axisZ, f.normal}) {
            add(v.x);
            add(v.y);
            add(v.z);
        }
    for (const Face& f : faces_) {
        add(f.halfX);
        add(f.halfZ);
    }
}
