// The bot's map of a placed level: the lowest free cost it promises near a
// point must hold for every cell there (the roll search gives up on rolls
// by it), and a plan must not depend on the plans made before it.
#include <gtest/gtest.h>

#include <cmath>

#include "app/AutoplayPitchMap.h"
#include "level/LevelFixture.h"

using namespace orvo;

namespace {
struct PlacedMap {
    LevelFixture lf;
    AutoplayPitchMap map;
    explicit PlacedMap(int level) {
        lf.Play(level);
        map.Build(lf.level()->PlacedLayout(), lf.level()->GoalTrm->gameObject());
    }
};

// The ground cells of the map, found by walking its bounding square.
std::vector<int> GroundCells(const AutoplayPitchMap& map, const Vector3& lo, const Vector3& hi) {
    std::vector<int> cells;
    for (float z = lo.z; z <= hi.z; z += 1.0f)
        for (float x = lo.x; x <= hi.x; x += 1.0f) {
            int c = map.CellAt({x, 0, z});
            if (map.IsGround(c)) cells.push_back(c);
        }
    return cells;
}
}  // namespace

TEST(AutoplayPitchMapTest, NoCellWithinReachCostsLessThanTheFloorPromises) {
    // Level 6 (Panl4): flat ground, a ramp, a gap and ground beyond it.
    PlacedMap m(6);
    ASSERT_TRUE(m.map.built());
    const Vector3 lo(-40, 0, -40), hi(40, 0, 90);
    std::vector<int> ground = GroundCells(m.map, lo, hi);
    ASSERT_GT(ground.size(), 100u);
    // The floor of the large square and the one of the smallest square
    // that holds the reach.
    for (float reach : {0.5f, 2.5f, 6.0f, 11.0f, 19.0f}) {
        for (int from : ground) {
            Vector3 p = m.map.CentreOf(from) + Vector3(0.3f, 0, -0.4f);
            float floor = m.map.FreeCostFloor(p, reach);
            float near = m.map.FreeCostFloorNear(p, reach);
            EXPECT_GE(near, floor) << "reach " << reach << " from cell " << from;
            for (int c : ground) {
                Vector3 d = m.map.CentreOf(c) - p;
                // Any point of a cell within reach: its centre within reach plus half a diagonal.
                if (std::sqrt(d.x * d.x + d.z * d.z) > reach + 0.71f) continue;
                ASSERT_LE(floor, m.map.FreeCostOf(c)) << "reach " << reach << " from cell " << from << " to " << c;
                ASSERT_LE(near, m.map.FreeCostOf(c)) << "reach " << reach << " from cell " << from << " to " << c;
            }
        }
    }
    // Beyond what the map keeps it promises nothing.
    EXPECT_EQ(m.map.FreeCostFloor(m.map.CentreOf(ground.front()), 60.0f), 0.0f);
    EXPECT_EQ(m.map.FreeCostFloor({1e5f, 0, 1e5f}, 1.0f), 0.0f);
}

TEST(AutoplayPitchMapTest, APlanComesOutTheSameWhateverWasPlannedBefore) {
    // The planner keeps its storage between plans; what was left in it must
    // not leak into the next one, to the goal or to a waypoint.
    PlacedMap m(18);  // Panl14, the gates
    ASSERT_TRUE(m.map.built());
    const Vector3 lo(-40, 0, -40), hi(40, 0, 120);
    std::vector<int> ground = GroundCells(m.map, lo, hi);
    ASSERT_GT(ground.size(), 100u);
    int from = ground[ground.size() / 5];
    Vector3 mid = m.map.CentreOf(ground[ground.size() / 2]);
    std::vector<AutoplayPitchMap::Hazard> before = {{mid, 7.5f, 15.0f}, {mid + Vector3(6, 0, 10), 9.0f, 16.0f}};
    std::vector<AutoplayPitchMap::Hazard> now = {{mid + Vector3(-5, 0, 3), 9.0f, 16.0f}};

    struct Step {
        const char* what;
        bool toWaypoint;
    };
    for (const Step& s : {Step{"to the goal", false}, Step{"to a waypoint", true}}) {
        SCOPED_TRACE(s.what);
        Vector3 waypoint = m.map.CentreOf(ground[ground.size() / 3]);
        auto plan = [&](AutoplayPitchMap& map, const std::vector<AutoplayPitchMap::Hazard>& hazards, int start) {
            if (s.toWaypoint) map.PlanTo(hazards, waypoint, start);
            else map.Plan(hazards, start);
        };
        AutoplayPitchMap fresh;
        ASSERT_TRUE(fresh.Build(m.lf.level()->PlacedLayout(), m.lf.level()->GoalTrm->gameObject()));
        plan(fresh, now, from);
        // The used map has planned the other way, with more hazards, and
        // without a ball to stop at.
        if (s.toWaypoint) m.map.Plan(before, -1);
        else m.map.PlanTo(before, waypoint, -1);
        plan(m.map, before, from);
        plan(m.map, now, from);
        for (int c : ground) {
            ASSERT_EQ(m.map.CostOf(c), fresh.CostOf(c)) << "cell " << c;
            ASSERT_EQ(m.map.IsTargetCell(c), fresh.IsTargetCell(c)) << "cell " << c;
        }
    }
}

TEST(AutoplayPitchMapTest, ALayoutPlacedAgainMapsAsItDidTheFirstTime) {
    // A map keeps the maps it built: placed again, a layout's map is a
    // copy, and it must be the map a fresh build makes, plans and all.
    LevelFixture lf;
    auto build = [&](AutoplayPitchMap& map) {
        return map.Build(lf.level()->PlacedLayout(), lf.level()->GoalTrm->gameObject());
    };
    AutoplayPitchMap used;
    lf.Play(6);  // Panl4: a ramp and a gap
    ASSERT_TRUE(build(used));
    lf.Play(18);  // Panl14, another layout in between
    ASSERT_TRUE(build(used));
    EXPECT_EQ(used.rebuildsSaved(), 0);
    lf.Play(6);
    long solvesBefore = used.solves();
    ASSERT_TRUE(build(used));
    EXPECT_EQ(used.rebuildsSaved(), 1);
    AutoplayPitchMap fresh;
    ASSERT_TRUE(build(fresh));
    EXPECT_EQ(used.solves() - solvesBefore, fresh.solves());

    ASSERT_EQ(used.jumps().size(), fresh.jumps().size());
    for (size_t j = 0; j < fresh.jumps().size(); ++j) {
        EXPECT_EQ(used.jumps()[j].from, fresh.jumps()[j].from);
        EXPECT_EQ(used.jumps()[j].to, fresh.jumps()[j].to);
    }
    EXPECT_EQ(used.goalCentre().x, fresh.goalCentre().x);
    EXPECT_EQ(used.goalCentre().z, fresh.goalCentre().z);
    const Vector3 lo(-40, 0, -40), hi(40, 0, 90);
    std::vector<int> ground = GroundCells(fresh, lo, hi);
    ASSERT_GT(ground.size(), 100u);
    // A plan on both after the build, from a cell a fifth of the way.
    std::vector<AutoplayPitchMap::Hazard> hazards = {{fresh.CentreOf(ground[ground.size() / 2]), 7.5f, 15.0f}};
    used.Plan(hazards, ground[ground.size() / 5]);
    fresh.Plan(hazards, ground[ground.size() / 5]);
    for (float z = lo.z; z <= hi.z; z += 1.0f)
        for (float x = lo.x; x <= hi.x; x += 1.0f) {
            int c = fresh.CellAt({x, 0, z});
            ASSERT_EQ(used.CellAt({x, 0, z}), c);
            if (c < 0) continue;
            ASSERT_EQ(used.TypeOf(c), fresh.TypeOf(c)) << "cell " << c;
            ASSERT_EQ(used.ClearanceOf(c), fresh.ClearanceOf(c)) << "cell " << c;
            ASSERT_EQ(used.FreeCostOf(c), fresh.FreeCostOf(c)) << "cell " << c;
            ASSERT_EQ(used.CostOf(c), fresh.CostOf(c)) << "cell " << c;
            ASSERT_EQ(used.DownhillOf(c), fresh.DownhillOf(c)) << "cell " << c;
            ASSERT_EQ(used.NextStep(c, nullptr), fresh.NextStep(c, nullptr)) << "cell " << c;
            ASSERT_EQ(used.heights().HeightAt(x, z), fresh.heights().HeightAt(x, z)) << "cell " << c;
        }
}

TEST(AutoplayPitchMapTest, TheHeightsOfASquareAreTheHeightsOfEveryFace) {
    // The height field asks only the faces over a point's square: on flat
    // pieces, ramps and their edges the answer must be the one every face
    // gives.
    for (int level : {6, 12, 18}) {
        SCOPED_TRACE(level);
        PlacedMap m(level);
        ASSERT_TRUE(m.map.built());
        const AutoplayHeightField& h = m.map.heights();
        int onGround = 0;
        for (float z = -60.0f; z <= 160.0f; z += 0.37f)
            for (float x = -60.0f; x <= 60.0f; x += 0.37f) {
                float fast = h.HeightAt(x, z), every = h.HeightOverEveryFace(x, z);
                ASSERT_EQ(fast, every) << "at (" << x << ", " << z << ")";
                if (every != AutoplayHeightField::kNone) ++onGround;
            }
        EXPECT_GT(onGround, 1000);
    }
}
