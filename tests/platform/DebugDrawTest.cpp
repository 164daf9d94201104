#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "TestEngine.h"
#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/ColliderOutline.h"
#include "platform/DebugDraw.h"
#include "platform/DebugSwitches.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/SphereCollider.h"
#include "platform/Transform.h"

using ::testing::HasSubstr;

namespace orvo {
namespace {

constexpr float kEps = 1e-4f;

// ---- the switches -----------------------------------------------------

struct ParseCase {
    const char* list;
    bool colliders, ballPath, swipe;
};

TEST(DebugSwitchesTest, GoodListsTurnOnExactlyTheirNames) {
    const ParseCase cases[] = {
        {"colliders", true, false, false},
        {"ball-path", false, true, false},
        {"colliders,ball-path,swipe", true, true, true},
        {" swipe , colliders ", true, false, true},
        {"swipe,swipe", false, false, true},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.list);
        DebugSwitches s;
        std::string error;
        ASSERT_TRUE(DebugSwitches::Parse(c.list, true, s, error)) << error;
        EXPECT_EQ(s.on(DebugSwitch::Colliders), c.colliders);
        EXPECT_EQ(s.on(DebugSwitch::BallPath), c.ballPath);
        EXPECT_EQ(s.on(DebugSwitch::Swipe), c.swipe);
        EXPECT_TRUE(s.any());
    }
}

TEST(DebugSwitchesTest, BadNamesAreNamedWithTheAllowedOnesAndChangeNothing) {
    struct BadCase {
        const char* list;
        const char* named;
    };
    const BadCase cases[] = {
        {"boxes", "\"boxes\""},
        {"colliders,ballpath", "\"ballpath\""},
        {"Colliders", "\"Colliders\""},  // names are exact
        {"", "empty name"},
        {"colliders,", "empty name"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.list);
        DebugSwitches s;
        s.Set(DebugSwitch::Swipe, true);
        std::string error;
        EXPECT_FALSE(DebugSwitches::Parse(c.list, true, s, error));
        EXPECT_THAT(error, HasSubstr(c.named));
        EXPECT_THAT(error, HasSubstr("colliders, ball-path, swipe"));
        EXPECT_FALSE(s.on(DebugSwitch::Colliders));
        EXPECT_TRUE(s.on(DebugSwitch::Swipe));
    }
}

TEST(DebugSwitchesTest, AReleaseBuildRefusesEvenAGoodList) {
    DebugSwitches s;
    std::string error;
    EXPECT_FALSE(DebugSwitches::Parse("colliders", false, s, error));
    EXPECT_THAT(error, HasSubstr("only in development builds"));
    EXPECT_FALSE(s.any());
}

// ---- outlines ---------------------------------------------------------

class DebugDrawTest : public ::testing::Test {
protected:
    DebugDraw* Install(std::initializer_list<DebugSwitch> on) {
        DebugSwitches s;
        for (DebugSwitch d : on) s.Set(d, true);
        return DebugDraw::Install(s);
    }
    GameObject* Object(const Vector3& pos, const Quaternion& rot = Quaternion::identity(),
                       const Vector3& scale = Vector3::one()) {
        GameObject* o = game.scene().CreateGameObject("O" + std::to_string(++count_));
        o->transform()->set_position(pos);
        o->transform()->set_rotation(rot);
        o->transform()->set_localScale(scale);
        return o;
    }
    // Every end point of every line.
    static std::vector<Vector3> Points(const DebugDraw& d) {
        std::vector<Vector3> out;
        for (const auto& l : d.lines()) out.insert(out.end(), {l.a, l.b});
        return out;
    }
    // Distance of p from the segment a–b.
    static float ToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
        Vector3 ab = b - a;
        float t = std::clamp(Vector3::Dot(p - a, ab) / std::max(ab.sqrMagnitude(), 1e-12f), 0.0f, 1.0f);
        return Vector3::Distance(p, a + ab * t);
    }

    TestEngine game;
    int count_ = 0;
};

TEST_F(DebugDrawTest, BoxOutlineIsItsTwelveEdgesAtTheRotatedScaledCorners) {
    DebugDraw* draw = Install({DebugSwitch::Colliders});
    Quaternion rot = Quaternion::Euler(0, 30, 10);
    GameObject* o = Object({1, 2, 3}, rot, {2, 1, 1});
    auto* box = o->AddComponent<BoxCollider>();
    box->set_size({1, 2, 3});
    box->set_center({0.5f, 0, 0});
    ColliderOutline::Add(*box, Color(1, 0, 0, 1), *draw);

    ASSERT_EQ(draw->lines().size(), 12u);
    // World half size (1, 1, 1.5), centre shifted by the scaled offset.
    Vector3 centre = Vector3(1, 2, 3) + rot * Vector3(1, 0, 0);
    std::map<int, int> byLength;  // edge length in tenths → count
    for (const auto& l : draw->lines()) {
        for (const Vector3& p : {l.a, l.b}) {
            Vector3 local = Quaternion::Inverse(rot) * (p - centre);
            EXPECT_NEAR(std::fabs(local.x), 1.0f, kEps);
            EXPECT_NEAR(std::fabs(local.y), 1.0f, kEps);
            EXPECT_NEAR(std::fabs(local.z), 1.5f, kEps);
        }
        byLength[static_cast<int>(std::lround(Vector3::Distance(l.a, l.b) * 10))] += 1;
    }
    EXPECT_EQ(byLength, (std::map<int, int>{{20, 8}, {30, 4}}));
}

TEST_F(DebugDrawTest, SphereOutlineIsThreeGreatCirclesOfTheScaledRadius) {
    DebugDraw* draw = Install({DebugSwitch::Colliders});
    GameObject* o = Object({0, 1, 0}, Quaternion::Euler(20, 0, 0), {1, 3, 2});
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->set_radius(0.5f);
    ColliderOutline::Add(*sphere, Color(1, 0, 0, 1), *draw);

    ASSERT_EQ(draw->lines().size(), 3u * ColliderOutline::kCircleSegments);
    Vector3 lo(1e9f, 1e9f, 1e9f), hi = -lo;
    for (const Vector3& p : Points(*draw)) {
        EXPECT_NEAR(Vector3::Distance(p, {0, 1, 0}), 1.5f, kEps);  // largest scale axis
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    // The circles reach round the whole sphere, not one side of it.
    EXPECT_LT(lo.y, 1.0f - 1.4f);
    EXPECT_GT(hi.y, 1.0f + 1.4f);
}

TEST_F(DebugDrawTest, CapsuleOutlineHugsItsSurfaceAndSpansItsHeightAlongItsAxis) {
    struct CapsuleCase {
        int direction;
        Vector3 axis;
    };
    for (const CapsuleCase& c : {CapsuleCase{0, {1, 0, 0}}, CapsuleCase{1, {0, 1, 0}}, CapsuleCase{2, {0, 0, 1}}}) {
        SCOPED_TRACE(c.direction);
        DebugDraw* draw = Install({DebugSwitch::Colliders});
        draw->Clear();
        auto* capsule = Object({0, 0, 0})->AddComponent<CapsuleCollider>();
        capsule->set_direction(c.direction);
        capsule->set_radius(0.5f);
        capsule->set_height(3.0f);
        ColliderOutline::Add(*capsule, Color(1, 0, 0, 1), *draw);

        // Two rim circles, four side lines, two crossed half circles per cap.
        const size_t n = ColliderOutline::kCircleSegments;
        ASSERT_EQ(draw->lines().size(), 2 * n + 4 + 2 * 2 * (n / 2));
        Vector3 top = c.axis, bottom = -c.axis;  // the straight part: 3 - 2·0.5 long
        float reach = 0;
        for (const Vector3& p : Points(*draw)) {
            EXPECT_NEAR(ToSegment(p, bottom, top), 0.5f, kEps);
            reach = std::max(reach, std::fabs(Vector3::Dot(p, c.axis)));
        }
        EXPECT_NEAR(reach, 1.5f, kEps);
    }
}

TEST_F(DebugDrawTest, WorldOutlinesColourTriggersStaticsAndBodiesApartAndDimSleepers) {
    DebugDraw* draw = Install({DebugSwitch::Colliders});
    Object({0, 0, 0})->AddComponent<BoxCollider>();
    Object({5, 0, 0})->AddComponent<BoxCollider>()->set_isTrigger(true);
    GameObject* ball = Object({10, 5, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->set_useGravity(false);
    ball->AddComponent<BoxCollider>();
    game.Frames(2);

    auto colourAt = [&](float x) {
        draw->Clear();
        draw->OnRender();
        for (const auto& l : draw->lines())
            if (std::fabs(l.a.x - x) < 0.6f) return l.color;
        ADD_FAILURE() << "no outline near x = " << x;
        return Color();
    };
    Color solid = colourAt(0), trigger = colourAt(5), moving = colourAt(10);
    EXPECT_FALSE(solid == trigger);
    EXPECT_FALSE(solid == moving);
    EXPECT_FALSE(trigger == moving);
    EXPECT_EQ(draw->lines().size(), 3u * 12u);

    rb->Sleep();
    Color asleep = colourAt(10);
    EXPECT_LT(asleep.g, moving.g);
}

TEST_F(DebugDrawTest, NothingIsCollectedForSwitchesThatAreOff) {
    EXPECT_EQ(DebugDraw::Active(DebugSwitch::Colliders), nullptr);  // not installed at all
    DebugDraw* draw = Install({});
    EXPECT_EQ(DebugDraw::Active(DebugSwitch::Colliders), nullptr);
    EXPECT_EQ(DebugDraw::Active(DebugSwitch::BallPath), nullptr);
    EXPECT_EQ(DebugDraw::Active(DebugSwitch::Swipe), nullptr);

    Object({0, 0, 0})->AddComponent<BoxCollider>();
    game.engine().input().SetPointer(true, {100, 100});
    game.Frames(2);
    game.engine().input().SetPointer(true, {200, 300});
    game.Frames(1);
    draw->OnRender();
    EXPECT_TRUE(draw->lines().empty());
    EXPECT_TRUE(draw->screenLines().empty());
    EXPECT_FALSE(game.engine().FindSystem<PhysicsWorld>()->debugDrawColliders);

    draw->switches().Set(DebugSwitch::Colliders, true);
    EXPECT_EQ(DebugDraw::Active(DebugSwitch::Colliders), draw);
    draw->OnRender();
    EXPECT_EQ(draw->lines().size(), 12u);
}

TEST_F(DebugDrawTest, LinesLastOneFrame) {
    DebugDraw* draw = Install({DebugSwitch::BallPath});
    draw->AddLine({0, 0, 0}, {1, 0, 0}, Color(1, 1, 1, 1));
    draw->AddScreenLine({0, 0}, {1, 0}, Color(1, 1, 1, 1));
    game.Frames(1);
    EXPECT_TRUE(draw->lines().empty());
    EXPECT_TRUE(draw->screenLines().empty());
}

TEST_F(DebugDrawTest, PathKeepsTheLastTwoSecondsAsAPolylineFromOldToNew) {
    DebugDraw* draw = Install({DebugSwitch::BallPath});
    for (int i = 0; i < 300; ++i) {  // five seconds, one point a frame
        draw->AddPathPoint("ball", {static_cast<float>(i), 0, 0}, Color(1, 0, 0, 1));
        game.Frames(1);
    }
    draw->OnRender();
    const auto& lines = draw->lines();
    ASSERT_FALSE(lines.empty());
    // About two seconds of points (120 frames), none of them older.
    EXPECT_NEAR(static_cast<int>(lines.size()), 120, 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_FLOAT_EQ(lines[i].b.x - lines[i].a.x, 1.0f);
        if (i > 0) {
            EXPECT_FLOAT_EQ(lines[i].a.x, lines[i - 1].b.x);
        }
    }
    EXPECT_EQ(lines.back().b.x, 299.0f);
    EXPECT_LT(lines.front().color.a, lines.back().color.a);  // older parts fade

    // A path that stops being fed empties once its points are old.
    game.Seconds(2.5);
    draw->OnRender();
    EXPECT_TRUE(draw->lines().empty());
}

TEST_F(DebugDrawTest, SwipeRunsFromWhereTheFingerWentDownToWhereItIsWhileDown) {
    DebugDraw* draw = Install({DebugSwitch::Swipe});
    auto& input = game.engine().input();
    input.SetPointer(true, {100, 200});
    game.Frames(1);
    input.SetPointer(true, {150, 260});
    game.Frames(1);
    input.SetPointer(true, {300, 500});
    game.Frames(1);
    draw->OnRender();
    auto along = std::find_if(draw->screenLines().begin(), draw->screenLines().end(), [](const auto& l) {
        return l.a.x == 100 && l.a.y == 200;
    });
    ASSERT_NE(along, draw->screenLines().end());
    EXPECT_EQ(along->b.x, 300);
    EXPECT_EQ(along->b.y, 500);

    input.SetPointer(false, {300, 500});
    game.Frames(1);
    draw->OnRender();
    EXPECT_TRUE(draw->screenLines().empty());

    // A new touch starts a new swipe.
    input.SetPointer(true, {10, 20});
    game.Frames(1);
    input.SetPointer(true, {40, 20});
    game.Frames(1);
    draw->OnRender();
    EXPECT_TRUE(std::any_of(draw->screenLines().begin(), draw->screenLines().end(),
                            [](const auto& l) { return l.a.x == 10 && l.a.y == 20 && l.b.x == 40; }));
}

}  // namespace
}  // namespace orvo
