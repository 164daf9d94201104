/*
 * Turns a layout's box colliders into a list of upward faces and answers how high the ground is at
 * a point on the pitch. Build fills the face list and then always runs IndexFaces, because the
 * grid holds indices into that list and would point at the wrong faces once it changes. A height
 * query looks up its grid square and tests just the faces listed there. When no grid could be
 * made, it asks the whole list instead, so the grid changes the cost and not the answer.
 */
#include "app/AutoplayHeightField.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/BoxCollider.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

using namespace orvo;

void AutoplayHeightField::Build(const GameObject* layout) {
    faces_.clear();
    // A null layout still re-indexes, so the grid of an earlier layout does not outlive its faces.
    if (!layout) {
        IndexFaces();
        return;
    }
    for (Collider* c : layout->GetComponentsInChildren<Collider>()) {
        if (!c->enabled() || c->isTrigger() || c->gameObject()->tag() != "Plane") continue;
        auto* box = dynamic_cast<const BoxCollider*>(c);
        if (!box) continue;
        const Transform* t = box->transform();
        Vector3 h = box->size() * 0.5f;
        // Differences of transformed points carry the collider's rotation and scale, so each
        // vector runs from the box centre to the middle of one side.
        Vector3 ox = t->TransformPoint(box->center() + Vector3(h.x, 0, 0)) - t->TransformPoint(box->center());
        Vector3 oy = t->TransformPoint(box->center() + Vector3(0, h.y, 0)) - t->TransformPoint(box->center());
        Vector3 oz = t->TransformPoint(box->center() + Vector3(0, 0, h.z)) - t->TransformPoint(box->center());
        // The face that looks most upward is the one a ball rolls on.
        Vector3 axes[3] = {ox, oy, oz};
        int up = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(axes[i].normalized().y) > std::fabs(axes[up].normalized().y)) up = i;
        // The axis still has its half-size length here, so adding it to the centre lands on the
        // face itself.
        Vector3 normal = axes[up].y >= 0 ? axes[up] : -axes[up];
        Face f;
        f.centre = t->TransformPoint(box->center()) + normal;
        f.normal = normal.normalized();
        f.axisX = axes[(up + 1) % 3];
        f.axisZ = axes[(up + 2) % 3];
        f.halfX = f.axisX.magnitude();
        f.halfZ = f.axisZ.magnitude();
        // Flat or near-vertical faces are dropped before the divisions by halfX and halfZ below
        // and by normal.y in OnFace and IndexFaces.
        if (f.halfX <= 0 || f.halfZ <= 0 || f.normal.y < 0.3f) continue;
        f.axisX = f.axisX / f.halfX;
        f.axisZ = f.axisZ / f.halfZ;
        faces_.push_back(f);
    }
    IndexFaces();
}

void AutoplayHeightField::IndexFaces() {
    indexed_ = false;
    gridW_ = gridD_ = 0;
    squareStart_.clear();
    squareFaces_.clear();
    if (faces_.empty()) return;
    // Each face's outline on the ground, grown a little against rounding.
    struct Outline {
        float minX, maxX, minZ, maxZ;
    };
    std::vector<Outline> outlines;
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (const Face& f : faces_) {
        // OnFace holds where |a.(dx, dz)| <= halfX and |b.(dx, dz)| <= halfZ,
        // (dx, dz) from the centre: a parallelogram, whose corners give the
        // outline. A face whose parallelogram is too thin to tell leaves the
        // field without a grid.
        double ny = f.normal.y;
        double ax = f.axisX.x - f.axisX.y * f.normal.x / ny, az = f.axisX.z - f.axisX.y * f.normal.z / ny;
        double bx = f.axisZ.x - f.axisZ.y * f.normal.x / ny, bz = f.axisZ.z - f.axisZ.y * f.normal.z / ny;
        double det = ax * bz - az * bx;
        // The negated test also catches a NaN. Returning here leaves indexed_ false, which sends
        // HeightAt to the full list.
        if (!(std::fabs(det) > 1e-6)) return;  // every face is asked, as without the grid
        // (dx, dz) = M^-1 (u, v) for |u| <= halfX, |v| <= halfZ.
        double ex = (std::fabs(bz) * f.halfX + std::fabs(az) * f.halfZ) / std::fabs(det);
        double ez = (std::fabs(bx) * f.halfX + std::fabs(ax) * f.halfZ) / std::fabs(det);
        // Too large an outline only costs a wasted OnFace test, while one too small would lose
        // ground, so the margin grows with the coordinates.
        double grow = 0.05 + 1e-3 * (std::fabs(f.centre.x) + std::fabs(f.centre.z) + ex + ez);
        Outline o{static_cast<float>(f.centre.x - ex - grow), static_cast<float>(f.centre.x + ex + grow),
                  static_cast<float>(f.centre.z - ez - grow), static_cast<float>(f.centre.z + ez + grow)};
        outlines.push_back(o);
        minX = std::min(minX, o.minX);
        maxX = std::max(maxX, o.maxX);
        minZ = std::min(minZ, o.minZ);
        maxZ = std::max(maxZ, o.maxZ);
    }
    // A layout is a few hundred units across; past that, no grid.
    if (!(maxX - minX < 1e4f && maxZ - minZ < 1e4f)) return;
    gridX_ = minX;
    gridZ_ = minZ;
    // The extra square holds the far edge: a span of 10 gives 2 + 1 = 3 squares.
    gridW_ = static_cast<int>((maxX - minX) / kSquare) + 1;
    gridD_ = static_cast<int>((maxZ - minZ) / kSquare) + 1;
    std::vector<std::vector<int>> over(static_cast<size_t>(gridW_) * gridD_);
    for (size_t i = 0; i < outlines.size(); ++i) {
        const Outline& o = outlines[i];
        int x0 = static_cast<int>((o.minX - gridX_) / kSquare), x1 = static_cast<int>((o.maxX - gridX_) / kSquare);
        int z0 = static_cast<int>((o.minZ - gridZ_) / kSquare), z1 = static_cast<int>((o.maxZ - gridZ_) / kSquare);
        for (int z = std::max(0, z0); z <= std::min(gridD_ - 1, z1); ++z)
            for (int x = std::max(0, x0); x <= std::min(gridW_ - 1, x1); ++x)
                over[static_cast<size_t>(z) * gridW_ + x].push_back(static_cast<int>(i));
    }
    indexed_ = true;
    // Running totals: squares holding 2, 0 and 1 faces give 0, 2, 2, 3, so the empty square gets
    // an empty range.
    squareStart_.assign(over.size() + 1, 0);
    for (size_t q = 0; q < over.size(); ++q) {
        squareStart_[q + 1] = squareStart_[q] + static_cast<int>(over[q].size());
        squareFaces_.insert(squareFaces_.end(), over[q].begin(), over[q].end());
    }
}

// With normal (-0.6, 0.8, 0), centre height 2 and x 4 past the centre, py is 2 + 2.4 / 0.8 = 5.
// The offset (4, 3, 0) is then 5 long, measured along the slope as the half sizes are. On a miss,
// y is left untouched.
bool AutoplayHeightField::OnFace(const Face& f, float x, float z, float* y) const {
    // Where the vertical line through (x, z) meets the face's plane.
    float py = f.centre.y - (f.normal.x * (x - f.centre.x) + f.normal.z * (z - f.centre.z)) / f.normal.y;
    Vector3 d(x - f.centre.x, py - f.centre.y, z - f.centre.z);
    if (std::fabs(Vector3::Dot(d, f.axisX)) > f.halfX || std::fabs(Vector3::Dot(d, f.axisZ)) > f.halfZ) return false;
    *y = py;
    return true;
}

float AutoplayHeightField::HeightAt(float x, float z) const {
    if (!indexed_) return HeightOverEveryFace(x, z);
    float best = kNone, y = 0;
    // Only the faces over the point's square can hold it.
    float gx = (x - gridX_) / kSquare, gz = (z - gridZ_) / kSquare;
    // Checked before the casts, which round toward zero and would put -0.5 in square 0. A NaN
    // fails too.
    if (!(gx >= 0.0f && gz >= 0.0f && gx < static_cast<float>(gridW_) && gz < static_cast<float>(gridD_))) return best;
    int q = static_cast<int>(gz) * gridW_ + static_cast<int>(gx);
    for (int k = squareStart_[q]; k < squareStart_[q + 1]; ++k) {
        const Face& f = faces_[squareFaces_[k]];
        if (OnFace(f, x, z, &y) && y > best) best = y;
    }
    return best;
}

// The leading count fixes the length, 14 words per face after it. Bits are compared, not values,
// so 0 and -0 differ, as does the same set of faces in another order.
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

// Where faces overlap the highest wins, and kNone remains when none holds the point.
float AutoplayHeightField::HeightOverEveryFace(float x, float z) const {
    float best = kNone, y = 0;
    for (const Face& f : faces_)
        if (OnFace(f, x, z, &y) && y > best) best = y;
    return best;
}
