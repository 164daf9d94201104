#pragma once
// Triangle meshes of the primitives MeshRenderer names, built in code on
// the CPU (the renderer uploads each once and shares it).
//
// Unit primitives are scaled per object: box (1 × 1 × 1 cube), sphere
// (diameter 1), cylinder (diameter 1, height 1, along y), plane (1 × 1 in
// xz, facing +y), quad (1 × 1 in xy, facing -z). Capsules and goals keep
// their proportions and are built at their real size.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace orvo {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    float net = 0;  // 1 on the goal's net: drawn as a see-through mesh of cords
    // On the side of a bar (a goal's post): its axis and radius, so that a
    // far bar can be drawn at least a pixel wide. A radius of 0 marks
    // vertices of no bar, -1 those that must never be widened (a bar's end
    // caps, the net).
    Vector3 barAxis;
    float barRadius = 0;
};

class MeshGeometry {
public:
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    // Seen from both sides (no back-face culling).
    bool doubleSided = false;

    // The unit cube; without its top, the sides (and bottom) of one whose
    // top is covered by something else, which would only be drawn hidden.
    static MeshGeometry Box(bool withTop = true);
    static MeshGeometry Sphere(int segments = 28, int rings = 16);
    static MeshGeometry Cylinder(int segments = 24);
    static MeshGeometry Capsule(float radius, float height, int segments = 18, int rings = 6);
    static MeshGeometry Plane();
    static MeshGeometry Quad();
    // Two posts and a crossbar at z = 0, the net behind them towards +z:
    // the opening faces -z, width along x, standing on y = 0.
    static MeshGeometry Goal(float width, float height, float depth);

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Smallest box around the vertices.
    void Bounds(Vector3& min, Vector3& max) const;

private:
    uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& uv, float net = 0, const Vector3& barAxis = {},
                 float barRadius = 0);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // An open or closed tube between two points (used for posts and bars).
    void AddBar(const Vector3& from, const Vector3& to, float radius, int segments);
    void AddNetPanel(const Vector3& origin, const Vector3& edgeU, const Vector3& edgeV);
};

}  // namespace orvo
