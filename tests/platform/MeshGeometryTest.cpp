#include "platform/MeshGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace orvo {
namespace {

// The way a triangle faces in the engine's left-handed space (x right, y up,
// z forward), where triangles seen from the front run anticlockwise.
Vector3 Facing(const MeshGeometry& g, size_t t) {
    const Vector3& a = g.vertices[g.indices[t]].position;
    const Vector3& b = g.vertices[g.indices[t + 1]].position;
    const Vector3& c = g.vertices[g.indices[t + 2]].position;
    return -Vector3::Cross(b - a, c - a);
}

TEST(MeshGeometryTest, ClosedPrimitivesFaceOutwardsWithUnitNormals) {
    struct Case {
        const char* name;
        std::function<MeshGeometry()> build;
        Vector3 min, max;
    } cases[] = {
        {"box", [] { return MeshGeometry::Box(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"box sides", [] { return MeshGeometry::Box(false); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", [] { return MeshGeometry::Sphere(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"low sphere", [] { return MeshGeometry::Sphere(10, 6); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", [] { return MeshGeometry::Cylinder(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule", [] { return MeshGeometry::Capsule(0.3f, 1.8f); }, {-0.3f, -0.9f, -0.3f}, {0.3f, 0.9f, 0.3f}},
        // Shorter than its diameter: a sphere, not a negative body.
        {"squat capsule", [] { return MeshGeometry::Capsule(0.5f, 0.4f); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshGeometry g = c.build();
        ASSERT_EQ(g.indices.size() % 3, 0u);
        ASSERT_GT(g.triangleCount(), 0);
        Vector3 lo, hi;
        g.Bounds(lo, hi);
        // Coarse tessellations fall a little short of the round outline.
        EXPECT_NEAR(Vector3::Distance(lo, c.min), 0, 0.03f);
        EXPECT_NEAR(Vector3::Distance(hi, c.max), 0, 0.03f);
        EXPECT_NEAR(hi.y - lo.y, c.max.y - c.min.y, 1e-4f) << "poles and ends sit exactly at the size";
        Vector3 centre = (c.min + c.max) * 0.5f;
        int inward = 0;
        for (size_t t = 0; t < g.indices.size(); t += 3) {
            const Vector3& a = g.vertices[g.indices[t]].position;
            if (Vector3::Dot(Facing(g, t), a - centre) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << "triangles facing inwards would be culled from view";
        for (const MeshVertex& v : g.vertices) ASSERT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
        for (uint32_t i : g.indices) ASSERT_LT(i, g.vertices.size());
    }
}

TEST(MeshGeometryTest, FlatPrimitivesFaceTheirDocumentedWay) {
    MeshGeometry plane = MeshGeometry::Plane();
    for (size_t t = 0; t < plane.indices.size(); t += 3) EXPECT_GT(Facing(plane, t).y, 0) << "a plane faces up";
    MeshGeometry quad = MeshGeometry::Quad();
    for (size_t t = 0; t < quad.indices.size(); t += 3) EXPECT_LT(Facing(quad, t).z, 0) << "a quad faces -z";
    EXPECT_FALSE(plane.doubleSided);
    EXPECT_TRUE(quad.doubleSided);
    MeshGeometry sides = MeshGeometry::Box(false);
    EXPECT_EQ(sides.triangleCount(), MeshGeometry::Box().triangleCount() - 2);
    for (size_t t = 0; t < sides.indices.size(); t += 3)
        EXPECT_LT(Facing(sides, t).normalized().y, 0.5f) << "a box's sides have no top";
}

TEST(MeshGeometryTest, GoalOpensTowardsMinusZWithTheNetBehind) {
    MeshGeometry g = MeshGeometry::Goal(7.32f, 2.44f, 2.0f);
    Vector3 lo, hi;
    g.Bounds(lo, hi);
    // Posts reach a little past the size by their thickness.
    EXPECT_NEAR(hi.x - lo.x, 7.32f, 0.4f);
    EXPECT_NEAR(lo.y, 0.0f, 0.2f);
    EXPECT_NEAR(hi.y, 2.44f, 0.2f);
    EXPECT_NEAR(hi.z, 2.0f, 0.2f);
    EXPECT_LT(lo.z, 0.0f);
    int net = 0;
    bool netInMouth = false;
    for (const MeshVertex& v : g.vertices) {
        if (v.net < 0.5f) continue;
        ++net;
        EXPECT_GE(v.position.z, -1e-4f) << "the net lies behind the goal line";
        // Nothing of the net closes the opening between the posts at z = 0.
        if (std::abs(v.position.z) < 1e-4f && std::abs(v.position.x) < 3.5f && v.position.y < 2.3f) netInMouth = true;
    }
    EXPECT_GT(net, 0);
    EXPECT_FALSE(netInMouth);
    EXPECT_TRUE(g.doubleSided);
}

// A far post is drawn at least a pixel wide by growing it round its axis:
// each vertex on a bar's side names that axis and radius, and lies that
// radius out from it. Nothing else may grow: not the net, not a bar's ends.
TEST(MeshGeometryTest, GoalBarsKnowTheirAxisAndNothingElseGrows) {
    MeshGeometry g = MeshGeometry::Goal(7.32f, 2.44f, 2.0f);
    int sides = 0, fixed = 0;
    for (const MeshVertex& v : g.vertices) {
        if (v.net > 0.5f) {
            EXPECT_LT(v.barRadius, 0.0f) << "the net";
            ++fixed;
            continue;
        }
        ASSERT_NE(v.barRadius, 0.0f) << "every vertex of a goal is on a bar or must not grow";
        if (v.barRadius < 0) {
            ++fixed;
            continue;
        }
        ++sides;
        EXPECT_NEAR(v.barAxis.magnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(v.normal, v.barAxis), 0.0f, 1e-4f) << "the side faces away from the axis";
        // Back along the normal by the radius lands on the axis: for the
        // posts (upright) at x = ±3.66, z = 0; for the crossbar at the top.
        const Vector3 onAxis = v.position - v.normal * v.barRadius;
        if (v.barRadius < 0.05f) continue;  // the thinner frame behind
        if (std::abs(v.barAxis.y) > 0.99f) {
            EXPECT_NEAR(std::abs(onAxis.x), 3.66f, 1e-4f);
            EXPECT_NEAR(onAxis.z, 0.0f, 1e-4f);
        } else {
            EXPECT_NEAR(std::abs(v.barAxis.x), 1.0f, 1e-4f) << "the crossbar";
            EXPECT_NEAR(onAxis.y, 2.44f, 1e-4f);
            EXPECT_NEAR(onAxis.z, 0.0f, 1e-4f);
        }
    }
    EXPECT_GT(sides, 0);
    EXPECT_GT(fixed, 0);
    for (const MeshVertex& v : MeshGeometry::Box().vertices) EXPECT_EQ(v.barRadius, 0.0f) << "a box grows as a line";
}

}  // namespace
}  // namespace orvo
