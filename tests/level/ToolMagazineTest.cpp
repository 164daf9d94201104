// The signed angle and the line-plane helper the ball and keeper rely on.
#include <gtest/gtest.h>

#include "level/ToolMagazine.h"

using namespace orvo;

TEST(ToolMagazineTest, AngleSignedTurnsPlusZTowardPlusX) {
    const Vector3 up = Vector3::up();
    struct Case { Vector3 a, b; float degrees; } cases[] = {
        {{0, 0, 1}, {1, 0, 0}, 90},
        {{0, 0, 1}, {-1, 0, 0}, -90},
        {{0, 0, 1}, {0, 0, -1}, 180},
        {{0, 0, 1}, {0, 0, 5}, 0},
        {{0, 0, 2}, {3, 0, 3}, 45},          // lengths do not matter
        {{1, 0, 0}, {0, 0, -1}, 90},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ToolMagazine::AngleSigned(c.a, c.b, up), c.degrees, 1e-4f)
            << c.a.x << "," << c.a.z << " -> " << c.b.x << "," << c.b.z;
    // Two opposite vectors give +180 (not -180): the cross product is +0.
    EXPECT_EQ(ToolMagazine::AngleSigned({0, 0, -4}, {0, 0, 1}, up), 180.0f);
}

TEST(ToolMagazineTest, RayMeetsThePlaneOnItsWholeLine) {
    Vector3 hit;
    // Straight at a plane 10 ahead, tilted ray.
    Ray ray{{0, 2, 0}, Vector3(0, 0, 1)};
    ASSERT_TRUE(ToolMagazine::intersectionOfRayAndFace(ray, {0, 0, -1}, {5, 0, 10}, hit));
    EXPECT_NEAR(hit.x, 0, 1e-4f);
    EXPECT_NEAR(hit.y, 2, 1e-4f);
    EXPECT_NEAR(hit.z, 10, 1e-4f);

    Ray slanted{{0, 0, 0}, Vector3(1, 0, 1).normalized()};
    ASSERT_TRUE(ToolMagazine::intersectionOfRayAndFace(slanted, {0, 0, 1}, {0, 0, 6}, hit));
    EXPECT_NEAR(hit.x, 6, 1e-3f);
    EXPECT_NEAR(hit.z, 6, 1e-3f);

    // A plane behind the origin still yields a point, behind it.
    ASSERT_TRUE(ToolMagazine::intersectionOfRayAndFace(ray, {0, 0, 1}, {0, 0, -3}, hit));
    EXPECT_NEAR(hit.z, -3, 1e-4f);
}

TEST(ToolMagazineTest, RayParallelToThePlaneGivesNothing) {
    Vector3 hit{7, 7, 7};
    Ray ray{{0, 1, 0}, {1, 0, 0}};
    EXPECT_FALSE(ToolMagazine::intersectionOfRayAndFace(ray, {0, 1, 0}, {0, 0, 0}, hit));
    EXPECT_EQ(hit, Vector3::zero());
}
