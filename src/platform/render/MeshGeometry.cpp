/*
 * Builds triangle meshes in memory, ready for upload. Each shape appends vertices through Add and
 * joins them by the indices it returns, through AddTriangle or AddQuad, which take the winding
 * from the vertex normals; so normals have to be right before triangles are added. Box, Sphere,
 * Cylinder, Plane and Quad have unit size around the origin and are meant to be scaled, while
 * Capsule and Goal take real measures, since scaling would distort round caps and post thickness.
 */
#include "platform/MeshGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/Mathf.h"

namespace orvo {

namespace {
constexpr float kTau = 2 * Mathf::PI;
}

// Returns the index of the new vertex for use in triangles. A net value of 1 marks net panels; a
// barRadius above 0 marks the side of a round bar, and -1 a part that thin-line drawing leaves at
// its own size.
uint32_t MeshGeometry::Add(const Vector3& p, const Vector3& n, const Vector2& uv, float net, const Vector3& barAxis,
                           float barRadius) {
    vertices.push_back({p, n, uv, net, barAxis, barRadius});
    return static_cast<uint32_t>(vertices.size() - 1);
}

void MeshGeometry::AddTriangle(uint32_t i, uint32_t j, uint32_t k) {
    // Each triangle is wound so that it faces where its vertex normals point
    // (clockwise in right-handed terms, since world space is left-handed:
    // x right, y up, z forward). That keeps every builder free of winding
    // bookkeeping.
    const MeshVertex& A = vertices[i];
    const MeshVertex& B = vertices[j];
    const MeshVertex& C = vertices[k];
    Vector3 face = Vector3::Cross(B.position - A.position, C.position - A.position);
    if (face.sqrMagnitude() < 1e-20f) return;  // the slivers at a sphere's poles
    Vector3 n = A.normal + B.normal + C.normal;
    // For the first triangle of Plane the cross product is (0, -1, 0) and the normals point up, so
    // the product is negative and the order stays; a positive one swaps two corners.
    if (Vector3::Dot(face, n) > 0) std::swap(j, k);
    indices.insert(indices.end(), {i, j, k});
}

// The corners go round the outline in either direction; the quad is split along the line from a to
// c.
void MeshGeometry::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

// Each face has its own four vertices so that its normal stays flat and edges stay sharp: 24 in
// all, or 20 without the top.
MeshGeometry MeshGeometry::Box(bool withTop) {
    MeshGeometry g;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        if (!withTop && n.y > 0.5f) continue;
        // Any axis at right angles to the normal will do as the first edge direction; the cross
        // product supplies the second.
        Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        Vector3 v = Vector3::Cross(n, u);
        Vector3 c = n * 0.5f;
        uint32_t a = g.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        uint32_t b = g.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        uint32_t cc = g.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        uint32_t d = g.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        g.AddQuad(a, b, cc, d);
    }
    return g;
}

MeshGeometry MeshGeometry::Sphere(int segments, int rings) {
    MeshGeometry g;
    for (int i = 0; i <= rings; ++i) {
        float theta = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
        // The last column repeats the first position with u at 1 instead of 0, or the texture
        // would run backwards across the final strip.
        for (int j = 0; j <= segments; ++j) {
            float phi = kTau * static_cast<float>(j) / static_cast<float>(segments);
            Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            g.Add(n * 0.5f, n, {static_cast<float>(j) / segments, 1.0f - static_cast<float>(i) / rings});
        }
    }
    int row = segments + 1;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // Vertices lie in rows of segments + 1. With 4 segments, ring 1 and column 2 give a =
            // 7 and b = 12, so the quad is 7, 12, 13, 8.
            uint32_t a = i * row + j, b = (i + 1) * row + j;
            g.AddQuad(a, b, b + 1, a + 1);
        }
    return g;
}

MeshGeometry MeshGeometry::Cylinder(int segments) {
    MeshGeometry g;
    for (int j = 0; j <= segments; ++j) {
        float phi = kTau * static_cast<float>(j) / static_cast<float>(segments);
        Vector3 n(std::cos(phi), 0, std::sin(phi));
        float u = static_cast<float>(j) / segments;
        g.Add(n * 0.5f + Vector3(0, -0.5f, 0), n, {u, 0});
        g.Add(n * 0.5f + Vector3(0, 0.5f, 0), n, {u, 1});
    }
    for (int j = 0; j < segments; ++j) {
        // Side vertices alternate bottom and top, so column 3 starts at 6 and its quad is 6, 8, 9,
        // 7.
        uint32_t a = 2 * j;
        g.AddQuad(a, a + 2, a + 3, a + 1);
    }
    // The caps repeat the rim with normals along the axis; shared with the side, they would shade
    // the edge as if it were round.
    for (float side : {-1.0f, 1.0f}) {
        Vector3 n(0, side, 0);
        uint32_t centre = g.Add({0, 0.5f * side, 0}, n, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(g.vertices.size());
        for (int j = 0; j <= segments; ++j) {
            float phi = kTau * static_cast<float>(j) / static_cast<float>(segments);
            g.Add({0.5f * std::cos(phi), 0.5f * side, 0.5f * std::sin(phi)}, n,
                  {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
        }
        for (int j = 0; j < segments; ++j) g.AddTriangle(centre, first + j, first + j + 1);
    }
    return g;
}

// The height includes both caps: radius 0.5 and height 2 leave a body of 1. A height below twice
// the radius gives a plain sphere.
MeshGeometry MeshGeometry::Capsule(float radius, float height, int segments, int rings) {
    MeshGeometry g;
    radius = std::max(radius, 0.001f);
    float halfBody = std::max(0.0f, height * 0.5f - radius);
    // Top hemisphere rings, then bottom ones; the band between them is the body.
    int rows = 0;
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i <= rings; ++i) {
            // The first half runs from the top pole to the equator, the second from the equator to
            // the bottom pole. The equator thus appears twice, lifted and lowered by halfBody; if
            // that is 0, the band between has no area and AddTriangle drops it.
            float theta = Mathf::PI * 0.5f * (static_cast<float>(i) / rings + static_cast<float>(half));
            float lift = half == 0 ? halfBody : -halfBody;
            for (int j = 0; j <= segments; ++j) {
                float phi = kTau * static_cast<float>(j) / static_cast<float>(segments);
                Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
                Vector3 p = n * radius + Vector3(0, lift, 0);
                // v runs over the whole height: with radius 0.5 and height 2, the top at y = 1
                // gets 1 and the bottom 0.
                float v = height > 0 ? 0.5f + p.y / std::max(height, 2 * radius) : 0.5f;
                g.Add(p, n, {static_cast<float>(j) / segments, v});
            }
            ++rows;
        }
    }
    int row = segments + 1;
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j < segments; ++j) {
            uint32_t a = i * row + j, b = (i + 1) * row + j;
            g.AddQuad(a, b, b + 1, a + 1);
        }
    return g;
}

MeshGeometry MeshGeometry::Plane() {
    MeshGeometry g;
    Vector3 n(0, 1, 0);
    uint32_t a = g.Add({-0.5f, 0, -0.5f}, n, {0, 0});
    uint32_t b = g.Add({0.5f, 0, -0.5f}, n, {1, 0});
    uint32_t c = g.Add({0.5f, 0, 0.5f}, n, {1, 1});
    uint32_t d = g.Add({-0.5f, 0, 0.5f}, n, {0, 1});
    g.AddQuad(a, b, c, d);
    return g;
}

MeshGeometry MeshGeometry::Quad() {
    MeshGeometry g;
    // A flat picture has to show from behind too, so it asks to be drawn without culling.
    g.doubleSided = true;
    Vector3 n(0, 0, -1);
    uint32_t a = g.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    uint32_t b = g.Add({0.5f, -0.5f, 0}, n, {1, 0});
    uint32_t c = g.Add({0.5f, 0.5f, 0}, n, {1, 1});
    uint32_t d = g.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    g.AddQuad(a, b, c, d);
    return g;
}

// The two ends must differ, since the axis comes from their difference. Vertices are appended, so
// several bars can share one mesh.
void MeshGeometry::AddBar(const Vector3& from, const Vector3& to, float radius, int segments) {
    Vector3 axis = (to - from).normalized();
    // The helper axis must not be near parallel to the bar, or the cross product would vanish:
    // upright bars use x, others y.
    Vector3 side = std::abs(axis.y) < 0.9f ? Vector3::Cross(axis, Vector3(0, 1, 0)).normalized()
                                           : Vector3::Cross(axis, Vector3(1, 0, 0)).normalized();
    Vector3 other = Vector3::Cross(axis, side);
    // Reach a radius past each end so that bars meet without gaps at corners.
    Vector3 a0 = from - axis * radius, a1 = to + axis * radius;
    uint32_t first = static_cast<uint32_t>(vertices.size());
    for (int j = 0; j <= segments; ++j) {
        float phi = kTau * static_cast<float>(j) / static_cast<float>(segments);
        Vector3 n = side * std::cos(phi) + other * std::sin(phi);
        float u = static_cast<float>(j) / segments;
        // Axis and radius go with each side vertex so that the shader can step back along the
        // normal to the bar's middle and widen it from there.
        Add(a0 + n * radius, n, {u, 0}, 0, axis, radius);
        Add(a1 + n * radius, n, {u, 1}, 0, axis, radius);
    }
    for (int j = 0; j < segments; ++j) {
        // Counted from first, because the mesh may already hold other parts.
        uint32_t a = first + 2 * j;
        AddQuad(a, a + 2, a + 3, a + 1);
    }
    for (int end = 0; end < 2; ++end) {
        Vector3 n = end == 0 ? -axis : axis;
        Vector3 c = end == 0 ? a0 : a1;
        uint32_t centre = Add(c, n, {0.5f, 0.5f}, 0, axis, -1);
        uint32_t ring = static_cast<uint32_t>(vertices.size());
        for (int j = 0; j <= segments; ++j) {
            float phi = kTau * static_cast<float>(j) / static_cast<float>(segments);
            Add(c + (side * std::cos(phi) + other * std::sin(phi)) * radius, n, {0.5f, 0.5f}, 0, axis, -1);
        }
        for (int j = 0; j < segments; ++j) AddTriangle(centre, ring + j, ring + j + 1);
    }
}

// A flat parallelogram from origin along two edges, marked as net. Edges of 3 and 2 metres give
// UVs up to 3 and 2.
void MeshGeometry::AddNetPanel(const Vector3& origin, const Vector3& edgeU, const Vector3& edgeV) {
    // UVs in metres: the shader draws cords at a fixed spacing whatever the goal's size.
    Vector3 n = Vector3::Cross(edgeU, edgeV).normalized();
    float lu = edgeU.magnitude(), lv = edgeV.magnitude();
    uint32_t a = Add(origin, n, {0, 0}, 1, {}, -1);
    uint32_t b = Add(origin + edgeU, n, {lu, 0}, 1, {}, -1);
    uint32_t c = Add(origin + edgeU + edgeV, n, {lu, lv}, 1, {}, -1);
    uint32_t d = Add(origin + edgeV, n, {0, lv}, 1, {}, -1);
    AddQuad(a, b, c, d);
}

MeshGeometry MeshGeometry::Goal(float width, float height, float depth) {
    MeshGeometry g;
    g.doubleSided = true;
    width = std::max(width, 0.1f);
    height = std::max(height, 0.1f);
    depth = std::max(depth, 0.05f);
    // Posts grow with the goal within limits: height 2.4 gives a radius of 0.06, height 0.5 is
    // raised to 0.03 and height 10 cut to 0.15.
    float post = std::clamp(height * 0.025f, 0.03f, 0.15f);
    float support = post * 0.4f;
    float hw = width * 0.5f;
    g.AddBar({-hw, 0, 0}, {-hw, height, 0}, post, 16);
    g.AddBar({hw, 0, 0}, {hw, height, 0}, post, 16);
    g.AddBar({-hw, height, 0}, {hw, height, 0}, post, 16);
    // The frame that holds the net.
    g.AddBar({-hw, 0, 0}, {-hw, 0, depth}, support, 8);
    g.AddBar({hw, 0, 0}, {hw, 0, depth}, support, 8);
    g.AddBar({-hw, 0, depth}, {hw, 0, depth}, support, 8);
    g.AddBar({-hw, height, depth}, {hw, height, depth}, support, 8);
    g.AddBar({-hw, height, 0}, {-hw, height, depth}, support, 8);
    g.AddBar({hw, height, 0}, {hw, height, depth}, support, 8);
    g.AddBar({-hw, 0, depth}, {-hw, height, depth}, support, 8);
    g.AddBar({hw, 0, depth}, {hw, height, depth}, support, 8);
    // Back, roof and both sides get a net; the front at z = 0 stays open.
    g.AddNetPanel({-hw, 0, depth}, {width, 0, 0}, {0, height, 0});
    g.AddNetPanel({-hw, height, 0}, {width, 0, 0}, {0, 0, depth});
    g.AddNetPanel({-hw, 0, 0}, {0, 0, depth}, {0, height, 0});
    g.AddNetPanel({hw, 0, 0}, {0, 0, depth}, {0, height, 0});
    return g;
}

void MeshGeometry::Bounds(Vector3& min, Vector3& max) const {
    if (vertices.empty()) {
        min = max = Vector3::zero();
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    min = max = vertices[0].position;
    for (const MeshVertex& v : vertices) {
        min = Vector3::Min(min, v.position);
        max = Vector3::Max(max, v.position);
    }
}

}  // namespace orvo
