/*
 * Finds pairs of objects whose flat faces share a plane, look the same way and overlap, which
 * makes them flicker. Find turns each enabled renderer into world-space faces through FacesOf,
 * sorts them by plane offset and compares only close neighbours. A candidate pair is projected
 * onto two axes within the plane, and one outline is clipped by the other to get the shared area.
 * Each pair of renderers is reported at most once.
 */
#include "app/CoplanarCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Matrix4x4.h"
#include "platform/MeshRenderer.h"
#include "platform/Transform.h"

using namespace orvo;

namespace {
// A cap is treated as a 16-sided polygon inside the circle, so its area comes out a little small:
// about 3.06 instead of 3.14 for radius 1.
constexpr int kCapSides = 16;

struct Point2 {
    float x, y;
};

// Corners and normal are in world space, and the normal has unit length. The renderer field is an
// index into the list in Find, not a pointer.
struct Face {
    int renderer;
    Vector3 normal;
    // Signed distance of the plane from the world origin along the normal: a face at height 2 has
    // offset 2 if it looks up and -2 if it looks down.
    float offset;
    std::vector<Vector3> corners;  // convex, in order round the face
};

// The path starts with the root's own name and ends with the object's; for the root itself the
// loop does not run.
std::string PathBelow(const GameObject* obj, const GameObject* root) {
    std::string path = obj->name();
    for (const Transform* t = obj->transform()->parent(); t && obj != root; t = t->parent()) {
        path = t->gameObject()->name() + "/" + path;
        if (t->gameObject() == root) break;
    }
    return path;
}

// Adds the face whose corners are given in the renderer's own space and
// which faces along localNormal there.
void AddFace(std::vector<Face>& faces, int renderer, const Matrix4x4& m, const std::vector<Vector3>& local,
             const Vector3& localNormal) {
    Face f{renderer, {}, 0, {}};
    for (const Vector3& p : local) f.corners.push_back(m.MultiplyPoint3x4(p));
    // Taken from the transformed corners, so it stays perpendicular to the face under uneven
    // scaling. The first three corners must not lie on one line.
    Vector3 n = Vector3::Cross(f.corners[1] - f.corners[0], f.corners[2] - f.corners[0]);
    if (n.sqrMagnitude() < 1e-12f) return;  // flattened away by a zero scale
    n = n.normalized();
    // The winding of the corners, which a mirroring scale can reverse, does not matter:
    // localNormal only decides which side the face looks to.
    if (Vector3::Dot(n, m.MultiplyVector(localNormal)) < 0) n = -n;
    f.normal = n;
    f.offset = Vector3::Dot(n, f.corners[0]);
    faces.push_back(std::move(f));
}

void BoxFaces(std::vector<Face>& faces, int renderer, const Matrix4x4& m, const Vector3& size) {
    Vector3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            // The two other axes span the face.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::vector<Vector3> corners;
            static constexpr float kRound[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            // For size (4, 2, 6), axis 1 and sign +1, u is z and v is x, so the first corner is
            // (-2, 1, -3). The four sign pairs go round the face, as the polygon code needs.
            for (const auto& [su, sv] : kRound) {
                float c[3];
                c[axis] = sign * h[axis];
                c[u] = su * h[u];
                c[v] = sv * h[v];
                corners.push_back({c[0], c[1], c[2]});
            }
            Vector3 n = Vector3::zero();
            n[axis] = sign;
            AddFace(faces, renderer, m, corners, n);
        }
    }
}

// Appends the flat faces of one renderer. A mesh name not listed here adds none and so never takes
// part in an overlap.
void FacesOf(const MeshRenderer& r, int index, std::vector<Face>& faces) {
    Matrix4x4 m = r.transform()->localToWorldMatrix();
    const Vector3& s = r.size;
    if (r.mesh == "box") {
        BoxFaces(faces, index, m, s);
    } else if (r.mesh == "plane") {
        AddFace(faces, index, m,
                {{-s.x / 2, 0, -s.z / 2}, {s.x / 2, 0, -s.z / 2}, {s.x / 2, 0, s.z / 2}, {-s.x / 2, 0, s.z / 2}},
                Vector3::up());
    } else if (r.mesh == "quad") {
        AddFace(faces, index, m,
                {{-s.x / 2, -s.y / 2, 0}, {s.x / 2, -s.y / 2, 0}, {s.x / 2, s.y / 2, 0}, {-s.x / 2, s.y / 2, 0}},
                Vector3::back());
    } else if (r.mesh == "cylinder") {
        // Only the two caps are flat; the curved side gives no face.
        for (float sign : {-1.0f, 1.0f}) {
            std::vector<Vector3> cap;
            for (int i = 0; i < kCapSides; ++i) {
                float a = 6.2831853f * static_cast<float>(i) / kCapSides;
                cap.push_back({r.radius * std::cos(a), sign * r.height / 2, r.radius * std::sin(a)});
            }
            AddFace(faces, index, m, cap, {0, sign, 0});
        }
    }
}

// Same pixels whichever of the two the depth test keeps.
bool SameLook(const MeshRenderer& a, const MeshRenderer& b) {
    // A texture or any transparency makes the two count as different, even if their values are
    // equal.
    if (a.texture || b.texture || a.color.a < 1.0f || b.color.a < 1.0f) return false;
    if (!(a.color == b.color) || !(a.emission == b.emission) || a.lit != b.lit ||
        a.receiveShadows != b.receiveShadows || a.smoothness != b.smoothness)
        return false;
    if (a.pattern == MeshPattern::None && b.pattern == MeshPattern::None) return true;
    // An object-space pattern depends on each object's own extent.
    return a.pattern == b.pattern && a.patternWorld && b.patternWorld && a.patternColor == b.patternColor &&
           a.patternScale == b.patternScale;
}

// Drops the part along the normal. Both faces of a pair have to use the same u and v, or their
// outlines could not be compared.
std::vector<Point2> Project(const std::vector<Vector3>& corners, const Vector3& u, const Vector3& v) {
    std::vector<Point2> out;
    for (const Vector3& p : corners) out.push_back({Vector3::Dot(p, u), Vector3::Dot(p, v)});
    return out;
}

// Shoelace formula: positive for counter-clockwise corners. The unit square from (0,0) through
// (1,0) and (1,1) to (0,1) sums to 2 and gives 1.
float SignedArea(const std::vector<Point2>& poly) {
    float a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Point2& p = poly[i];
        const Point2& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}

void MakeCounterClockwise(std::vector<Point2>& poly) {
    if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
}

// Area of the intersection of two convex counter-clockwise polygons
// (Sutherland-Hodgman: the subject clipped by each edge of the clip).
float OverlapArea(std::vector<Point2> subject, const std::vector<Point2>& clip) {
    for (size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
        Point2 a = clip[i], b = clip[(i + 1) % clip.size()];
        // Positive to the left of the edge from a to b, which is inside for a counter-clockwise
        // clip; points on the edge count as inside.
        auto side = [&](const Point2& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        std::vector<Point2> kept;
        for (size_t j = 0; j < subject.size(); ++j) {
            Point2 p = subject[j], q = subject[(j + 1) % subject.size()];
            float sp = side(p), sq = side(q);
            if (sp >= 0) kept.push_back(p);
            if ((sp >= 0) != (sq >= 0)) {
                // The two values lie on different sides of zero, so the divisor is not 0. With sp
                // = 1 and sq = -3, t is 0.25, a quarter of the way from p to q.
                float t = sp / (sp - sq);
                kept.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
            }
        }
        subject = std::move(kept);
    }
    return subject.size() < 3 ? 0.0f : std::fabs(SignedArea(subject));
}

// Two directions spanning the plane with normal n.
void PlaneAxes(const Vector3& n, Vector3& u, Vector3& v) {
    // The helper must not be parallel to n, or the cross product would vanish; a floor with normal
    // (0, 1, 0) therefore uses right instead of up.
    Vector3 helper = std::fabs(n.y) < 0.9f ? Vector3::up() : Vector3::right();
    u = Vector3::Cross(helper, n).normalized();
    v = Vector3::Cross(n, u);
}
}  // namespace

std::string CoplanarCheck::Overlap::What() const {
    char buf[160];
    // Adding 0.0f turns a negative zero into a plain one, so the text does not show "-0.00" for
    // it.
    std::snprintf(buf, sizeof buf, " (facing (%.2f, %.2f, %.2f), %.3f along it), overlapping it by %.2f square units",
                  normal.x + 0.0f, normal.y + 0.0f, normal.z + 0.0f, offset + 0.0f, area);
    return "draws a surface in the same plane as " + second + buf +
           ": the two flicker where they overlap (z-fighting); move one out of the plane or cut them apart";
}

std::vector<CoplanarCheck::Overlap> CoplanarCheck::Find(const GameObject* root) {
    std::vector<Overlap> out;
    if (!root) return out;
    std::vector<MeshRenderer*> renderers = root->GetComponentsInChildren<MeshRenderer>(true);
    // Has to happen before the faces are made, because they store positions in this list.
    std::erase_if(renderers, [](const MeshRenderer* r) { return !r->enabled; });
    std::vector<Face> faces;
    for (size_t i = 0; i < renderers.size(); ++i) FacesOf(*renderers[i], static_cast<int>(i), faces);
    // Planes sorted by offset: only neighbours within the tolerance can be
    // one plane.
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.offset < b.offset; });
    std::set<std::pair<int, int>> reported;
    for (size_t i = 0; i < faces.size(); ++i) {
        const Face& f = faces[i];
        // The offsets ascend, so the inner loop can stop at the first face beyond the tolerance.
        for (size_t j = i + 1; j < faces.size() && faces[j].offset - f.offset < kPlaneTolerance; ++j) {
            const Face& g = faces[j];
            // 0.9999 allows a tilt of about 0.8 degrees. A box standing on a floor passes, since
            // its bottom looks down and the floor looks up.
            if (f.renderer == g.renderer || Vector3::Dot(f.normal, g.normal) < 0.9999f) continue;
            // Smaller index first, so the pair has the same key whichever of its faces comes first
            // in the sorted list.
            std::pair<int, int> key{std::min(f.renderer, g.renderer), std::max(f.renderer, g.renderer)};
            if (reported.count(key)) continue;
            const MeshRenderer& a = *renderers[key.first];
            const MeshRenderer& b = *renderers[key.second];
            if (SameLook(a, b)) continue;
            Vector3 u, v;
            PlaneAxes(f.normal, u, v);
            std::vector<Point2> pf = Project(f.corners, u, v), pg = Project(g.corners, u, v);
            MakeCounterClockwise(pf);
            MakeCounterClockwise(pg);
            float area = OverlapArea(pf, pg);
            // A pair dropped here is not marked as reported, so another two faces of the same
            // objects can still be.
            if (area < kMinArea) continue;
            reported.insert(key);
            out.push_back({PathBelow(a.gameObject(), root), PathBelow(b.gameObject(), root), f.normal, f.offset, area});
        }
    }
    return out;
}
