/*
 * Holds collision geometry as either a named primitive scaled by a size or an explicit list of
 * vertices and triangles. Explicit vertices win wherever both could apply, so choosing a primitive
 * clears them. Setters report changes through ShapeChanged, while Load checks its input before
 * storing explicit geometry. The triangles of a primitive are not stored but made again from its
 * name and size when needed.
 */
#include "platform/MeshCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(MeshCollider)

bool MeshCollider::PrimitiveGeometry(const std::string& name, const Vector3& size, std::vector<Vector3>& v,
                                     std::vector<int>& t) {
    // Absolute values, since a negative size would mirror the corners and turn the triangles
    // inside out.
    const float x = std::fabs(size.x) * 0.5f, y = std::fabs(size.y) * 0.5f, z = std::fabs(size.z) * 0.5f;
    v.clear();
    t.clear();
    if (name == "box" || name == "cube") {
        v = {{-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z}, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}};
        t = {0, 2, 1, 0, 3, 2,   // -z
             4, 5, 6, 4, 6, 7,   // +z
             0, 1, 5, 0, 5, 4,   // -y
             3, 7, 6, 3, 6, 2,   // +y
             0, 4, 7, 0, 7, 3,   // -x
             1, 2, 6, 1, 6, 5};  // +x
        return true;
    }
    if (name == "plane") {
        // Lies flat at y = 0 and ignores size.y; its triangles wind so that the right-hand normal
        // points to +y.
        v = {{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}};
        t = {0, 3, 2, 0, 2, 1};
        return true;
    }
    if (name == "quad") {
        // Upright in the xy plane, ignoring size.z, with its right-hand normal towards -z.
        v = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}};
        t = {0, 2, 1, 0, 3, 2};
        return true;
    }
    if (name == "ramp") {
        // Floor at the bottom of the box, slope from the bottom edge at -z
        // to the top edge at +z, upright back face at +z.
        v = {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}, {x, y, z}, {-x, y, z}};
        t = {0, 1, 2, 0, 2, 3,   // floor
             0, 5, 4, 0, 4, 1,   // slope
             3, 2, 4, 3, 4, 5,   // back
             0, 3, 5,            // -x side
             1, 4, 2};           // +x side
        return true;
    }
    // An unknown name leaves both lists empty.
    return false;
}

void MeshCollider::set_mesh(const std::string& primitive) {
    std::vector<Vector3> v;
    std::vector<int> t;
    // Only the result matters here: the call tests the name, and the lists it fills are dropped. A
    // bad name leaves the collider as it was.
    if (!PrimitiveGeometry(primitive, size_, v, t)) {
        Log::Warning("MeshCollider on {}: no primitive named \"{}\"", name(), primitive);
        return;
    }
    mesh_ = primitive;
    vertices_.clear();
    triangles_.clear();
    ShapeChanged();
}

void MeshCollider::set_size(const Vector3& value) {
    size_ = value;
    ShapeChanged();
}

Vector3 MeshCollider::LocalHalfSize() const {
    if (vertices_.empty()) {
        Vector3 h = size_ * 0.5f;
        return Vector3(std::fabs(h.x), std::fabs(h.y), std::fabs(h.z));
    }
    // Bounds about the centre, so the box covers every vertex.
    Vector3 h;
    // Vertices from x = -1 to x = 3 give a half size of 3, not 2, because the box is centred on
    // the local origin.
    for (const Vector3& p : vertices_) {
        h.x = std::max(h.x, std::fabs(p.x));
        h.y = std::max(h.y, std::fabs(p.y));
        h.z = std::max(h.z, std::fabs(p.z));
    }
    return h;
}

void MeshCollider::Load(const ComponentReader& r) {
    Collider::Load(r);
    r.Read("size", size_);
    if (r.Has("vertices") || r.Has("triangles")) {
        if (!r.Has("vertices") || !r.Has("triangles")) r.Fail("\"vertices\" and \"triangles\" go together");
        RecordReader vr = r.Child("vertices");
        if (!vr.json().is_array()) vr.Fail("expected an array of [x, y, z]");
        // Read into locals first, so the members change only after the checks below.
        std::vector<Vector3> verts;
        for (size_t i = 0; i < vr.size(); ++i) verts.push_back(ComponentReader::ToVector3(vr.At(i)));
        std::vector<int> tris;
        r.Read("triangles", tris);
        if (tris.empty() || tris.size() % 3 != 0)
            r.Child("triangles").Fail("expected index triples, got " + std::to_string(tris.size()) + " indices");
        // The shape builder uses these indices on the vertex list without checking them again.
        // With 4 vertices, 0 to 3 are valid.
        for (size_t i = 0; i < tris.size(); ++i)
            if (tris[i] < 0 || tris[i] >= static_cast<int>(verts.size()))
                r.Child("triangles").At(i).Fail("index " + std::to_string(tris[i]) + " is outside the " +
                                                std::to_string(verts.size()) + " vertices");
        mesh_.clear();
        vertices_ = std::move(verts);
        triangles_ = std::move(tris);
        return;
    }
    r.Read("mesh", mesh_);
    std::vector<Vector3> v;
    std::vector<int> t;
    // Built only to test the name; the geometry itself is discarded.
    if (!PrimitiveGeometry(mesh_, size_, v, t))
        r.Child("mesh").Fail("no collision primitive named \"" + mesh_ + "\" (box, plane, quad, ramp)");
}

}  // namespace orvo
