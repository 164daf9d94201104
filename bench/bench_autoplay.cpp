// The autoplay bot's two costly parts on a placed level, headless: a plan
// to the goal round every AI player of level 16 (Panl12, the funnel: a keeper and six
// footballers), from the ball's start and with no ball to stop at; and a
// full search for a roll past the footballers, the ball rolling at full
// speed toward the nearest one from 12 short of it.
//
//   build/<dir>/bench_autoplay
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchGame.h"
#include "app/AutoplayDefenders.h"
#include "app/AutoplayPitchMap.h"
#include "core/GameTools.h"
#include "level/IkRagdoll.h"
#include "level/OrvoSceneManager.h"
#include "level/PlayerScript.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

using namespace orvo;

namespace {
struct Placed {
    bench::BenchGame game;
    AutoplayPitchMap map;
    std::vector<AutoplayPitchMap::Hazard> hazards;
    std::vector<const IkRagdoll*> players;
    Vector3 ball;
    Placed() {
        game.Play(16);
        OrvoSceneManager* level = game.level();
        map.Build(level->PlacedLayout(), level->GoalTrm->gameObject());
        for (const auto& ref : level->PlacedAI()) {
            players.push_back(ref.get());
            hazards.push_back({ref->transform()->position(), 9.0f, 16.0f, false});
        }
        ball = level->_playerScript->transform()->position();
    }
};

void BM_PlanToTheGoal(benchmark::State& state) {
    Placed p;
    int from = state.range(0) ? p.map.NearestGround(p.ball, 4) : -1;
    for (auto _ : state) {
        p.map.Plan(p.hazards, from);
        benchmark::DoNotOptimize(p.map.CostOf(from));
    }
}
BENCHMARK(BM_PlanToTheGoal)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_ChooseRoll(benchmark::State& state) {
    Placed p;
    AutoplayDefenders read;
    read.Read(p.players, 0);
    // The nearest footballer to the ball's start, and the ball 12 short of it.
    Vector3 target = p.ball;
    float nearest = 1e9f;
    for (const AutoplayDefenders::Defender& d : read.defenders())
        if (!d.keeper && (d.position - p.ball).magnitude() < nearest) {
            nearest = (d.position - p.ball).magnitude();
            target = d.position;
        }
    Vector3 way = Vector3(target.x - p.ball.x, 0, target.z - p.ball.z).normalized();
    Vector3 from = target - way * 12.0f;
    float full = static_cast<float>(GameTools::MoveSpeed());
    long chosen = 0;
    for (auto _ : state) {
        AutoplayDefenders defenders = read;  // no last choice: a full search every time
        Vector3 dir;
        float speed = 0;
        chosen += defenders.ChooseRoll(p.map, from, way * full, way, full, &dir, &speed);
        benchmark::DoNotOptimize(dir);
    }
    state.counters["chosen"] = static_cast<double>(chosen) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ChooseRoll)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
