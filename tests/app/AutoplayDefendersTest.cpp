// What the autoplay bot expects a footballer to do with a rolling ball: wake
// inside 15, run at it, slide inside 5 along the way it faced, lie down
// after the slide. A wrong guess here sends the ball into a slide the bot
// thought it had timed, or keeps it waiting for one that never comes. And
// where it lands a kick: a landing that wakes a footballer it could have
// left asleep leaves two running at the ball.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/AutoplayDefenders.h"
#include "app/AutoplayPitchMap.h"
#include "level/IkRagdoll.h"
#include "level/LevelFixture.h"

using orvo::Vector3;
using State = AutoplayDefenders::State;

namespace {
AutoplayDefenders::Defender Footballer(const Vector3& at, State state, const Vector3& facing = {0, 0, -1}) {
    AutoplayDefenders::Defender d;
    d.position = at;
    d.facing = facing;
    d.state = state;
    return d;
}
}  // namespace

TEST(AutoplayDefendersTest, PredictsWhichRollsASlideCatches) {
    struct Case {
        const char* what;
        AutoplayDefenders::Defender footballer;
        AutoplayDefenders::Roll roll;
        float seconds;
        bool knocked;
        int downed;
    };
    const Case cases[] = {
        {"straight at a footballer asleep 20 ahead", Footballer({0, 0, 20}, State::Asleep),
         {{0, 0, 0}, {0, 0, 17}, {0, 0, 17}}, 1.5f, true, 0},
        {"by a footballer asleep 16 to the side: it never wakes", Footballer({16, 0, 10}, State::Asleep),
         {{0, 0, 0}, {0, 0, 17}, {0, 0, 17}}, 1.5f, false, 0},
        {"backing off slowly from a runner 7 away: its slide falls short", Footballer({0, 0, 7}, State::Running),
         {{0, 0, 0}, {0, 0, -6}, {0, 0, -6}}, 2.0f, false, 1},
        {"backing off at full speed: it never comes within 5", Footballer({0, 0, 9}, State::Running),
         {{0, 0, 0}, {0, 0, -17}, {0, 0, -17}}, 1.5f, false, 0},
        {"away to the side of a slide that has just begun", Footballer({0, 0, 4.5f}, State::Sliding),
         {{3, 0, 0}, {17, 0, 0}, {17, 0, 0}}, 0.8f, false, 1},
        {"into a slide that has just begun", Footballer({0, 0, 4.5f}, State::Sliding),
         {{0, 0, 0}, {0, 0, 6}, {0, 0, 6}}, 0.8f, true, 0},
        {"past a slide already at its end", Footballer({0, 0, 8}, State::Down),
         {{0, 0, 0}, {0, 0, 17}, {0, 0, 17}}, 1.0f, false, 0},
    };
    for (const Case& c : cases) {
        AutoplayDefenders::Outcome out = AutoplayDefenders::Predict({c.footballer}, c.roll, c.seconds);
        EXPECT_EQ(out.knocked, c.knocked) << c.what;
        EXPECT_EQ(out.downed, c.downed) << c.what;
    }
}

TEST(AutoplayDefendersTest, ASlideKeepsTheWayItFacedWhenItBegan) {
    // The ball crosses in front of a runner: the runner turns with it, but
    // once it slides it no longer turns, so a ball that keeps rolling
    // across gets by while one that stops in front of it is caught.
    AutoplayDefenders::Defender runner = Footballer({0, 0, 7}, State::Running);
    AutoplayDefenders::Outcome across =
        AutoplayDefenders::Predict({runner}, {{-3, 0, 0}, {17, 0, 0}, {17, 0, 0}}, 1.2f);
    AutoplayDefenders::Outcome stops = AutoplayDefenders::Predict({runner}, {{-3, 0, 0}, {17, 0, 0}, {0, 0, 0}}, 1.2f);
    EXPECT_FALSE(across.knocked);
    EXPECT_TRUE(stops.knocked);
}

TEST(AutoplayDefendersTest, ALandingMovesAlongItsKickToWakeFewerFootballers) {
    // Panl9 (level 12): a hop from the first bridge aimed at the corner where the
    // corridor meets the second bridge lands 16 from the second bridge's
    // footballer, near enough to wake him as well as the corridor's.
    LevelFixture lf;
    lf.Play(12);
    AutoplayPitchMap map;
    ASSERT_TRUE(map.Build(lf.level()->PlacedLayout(), lf.level()->GoalTrm->gameObject()));
    std::vector<const IkRagdoll*> players;
    for (const auto& ref : lf.level()->PlacedAI()) players.push_back(ref.get());
    AutoplayDefenders defenders;
    defenders.Read(players, 0);
    auto woken = [&](const Vector3& p) {
        int n = 0;
        for (const AutoplayDefenders::Defender& d : defenders.defenders()) {
            float dx = d.position.x - p.x, dz = d.position.z - p.z;
            if (d.state == State::Asleep &&
                std::sqrt(dx * dx + dz * dz) < AutoplayDefenders::kWake + AutoplayDefenders::kLandingSpread)
                ++n;
        }
        return n;
    };
    struct Case {
        const char* what;
        Vector3 from, to;
        bool stays;
        int wakes;
    };
    const Case cases[] = {
        {"nobody near the aim", {0, 0, 0}, {0, 0, 20}, true, 0},
        {"the corner wakes two: shorter, in the corridor, it wakes one", {0, 0, 34}, {24.8f, 0, 69.9f}, false, 1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(woken(c.to), c.stays ? c.wakes : c.wakes + 1) << c.what;
        Vector3 at = defenders.SafeLanding(map, c.from, c.to);
        EXPECT_EQ(at.x == c.to.x && at.z == c.to.z, c.stays) << c.what;
        EXPECT_EQ(woken(at), c.wakes) << c.what;
        EXPECT_TRUE(map.IsGround(map.CellAt(at))) << c.what;
    }
}
