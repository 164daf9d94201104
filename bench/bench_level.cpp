// Level play, headless: one frame of play, a level change (LevelClose
// through the next level placed) and the heap allocations of a level
// change once every layout has been seen (the pool must create nothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "BenchGame.h"
#include "core/GameTools.h"
#include "level/IkRagdoll.h"
#include "level/ObjectPool.h"
#include "level/PropScript.h"
#include "level/OrvoSceneManager.h"
#include "level/PlayerScript.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

using namespace orvo;

// Every allocation of the program is counted.
namespace {
std::atomic<long> g_allocations{0};
}
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {
using bench::kFrame;
// The level changes below go round levels 1 to this.
constexpr int kLevelRound = 40;

// The game with the step between levels.
class Game : public bench::BenchGame {
public:
    // Closing a level opens the start screen, which places the next one.
    void NextLevel(bool up = true) { level()->LevelClose(up); }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A swipe held up the screen (a little left): the ball rolls toward the goal.
void HoldSwipe(Game& game) {
    game.engine().input().SetPointer(false, {360, 300});
    game.engine().Frame(kFrame);
    game.engine().input().SetPointer(true, {360, 300});
    game.engine().Frame(kFrame);
    game.engine().input().SetPointer(true, {350, 420});
}

void BM_PlayFrame(benchmark::State& state) {
    Game game;
    game.Play(static_cast<int>(state.range(0)));
    HoldSwipe(game);
    std::vector<double> samples;
    int sinceStart = 0;
    for (auto _ : state) {
        if (!game.level()->IsPlay() || ++sinceStart > 180) {
            state.PauseTiming();
            game.level()->EndLevel(false);
            game.NextLevel(false);
            game.level()->ShowLevel();
            HoldSwipe(game);
            sinceStart = 0;
            state.ResumeTiming();
        }
        auto t0 = std::chrono::steady_clock::now();
        game.engine().Frame(kFrame);
        auto t1 = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    state.counters["median_us"] = Median(samples);
}
BENCHMARK(BM_PlayFrame)->Arg(1)->Arg(11)->Unit(benchmark::kMicrosecond);

void BM_LevelChange(benchmark::State& state) {
    Game game;
    game.Play(1);
    std::vector<double> samples;
    for (auto _ : state) {
        game.level()->EndLevel(true);
        auto t0 = std::chrono::steady_clock::now();
        game.NextLevel();
        auto t1 = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        state.PauseTiming();
        game.level()->ShowLevel();
        game.engine().Frame(kFrame);  // the old layout goes at the frame's end
        if (GameTools::Level() > 40) GameTools::SetLevel(1);
        state.ResumeTiming();
    }
    state.counters["median_us"] = Median(samples);
}
BENCHMARK(BM_LevelChange)->Unit(benchmark::kMicrosecond);

void BM_LevelChangeAllocations(benchmark::State& state) {
    Game game;
    game.Play(1);
    // Warm-up: the whole round of levels the loop below plays (1 to 40:
    // every layout, the bonus levels and the most footballers a level
    // places), so the pools hold all they will need.
    for (int i = 0; i < kLevelRound; ++i) {
        game.level()->EndLevel(true);
        game.NextLevel();
        game.level()->ShowLevel();
        game.engine().Frame(kFrame);
        if (GameTools::Level() > kLevelRound) GameTools::SetLevel(1);
    }
    long changes = 0, allocations = 0, pooledCreated = 0, sceneObjectsCreated = 0;
    for (auto _ : state) {
        int pooledBefore = ObjectPool::Instance()->BaseObj->transform()->childCount();
        size_t objectsBefore = game.engine().scene().objectCount();
        game.level()->EndLevel(true);
        long before = g_allocations.load();
        game.NextLevel();
        allocations += g_allocations.load() - before;
        pooledCreated += ObjectPool::Instance()->BaseObj->transform()->childCount() - pooledBefore;
        size_t objectsAfter = game.engine().scene().objectCount();
        sceneObjectsCreated += static_cast<long>(objectsAfter) - static_cast<long>(objectsBefore);
        ++changes;
        game.level()->ShowLevel();
        game.engine().Frame(kFrame);
        if (GameTools::Level() > kLevelRound) GameTools::SetLevel(1);
    }
    state.counters["allocs_per_change"] = static_cast<double>(allocations) / changes;
    state.counters["pooled_objects_created"] = static_cast<double>(pooledCreated);
    state.counters["new_scene_objects_per_change"] = static_cast<double>(sceneObjectsCreated) / changes;
}
BENCHMARK(BM_LevelChangeAllocations)->Iterations(40)->Unit(benchmark::kMicrosecond);

// The pooled kinds alone: footballers, coins and keys taken and handed back
// as a level change does with them, once the pool has all it needs. The
// frames between (whose physics step puts the bodies back) are counted on
// their own: they also play the level.
void BM_PooledAllocations(benchmark::State& state) {
    Game game;
    game.Play(1);
    ObjectPool* pool = ObjectPool::Instance();
    constexpr int kFootballers = 4, kCoins = 8, kKeys = 2;
    std::vector<IkRagdoll*> ais;
    std::vector<PropScript*> props;
    ais.reserve(kFootballers);
    props.reserve(kCoins + kKeys);
    long poolAllocations = 0, frameAllocations = 0;
    auto counted = [](long& into, auto&& step) {
        long before = g_allocations.load();
        step();
        into += g_allocations.load() - before;
    };
    auto cycle = [&] {
        ais.clear();
        props.clear();
        counted(poolAllocations, [&] {
            for (int i = 0; i < kFootballers; ++i) ais.push_back(pool->GetAI());
            for (int i = 0; i < kCoins; ++i) props.push_back(pool->GetProp(PropType::Coin));
            for (int i = 0; i < kKeys; ++i) props.push_back(pool->GetProp(PropType::Key));
        });
        counted(frameAllocations, [&] { game.engine().Frame(kFrame); });
        counted(poolAllocations, [&] {
            for (IkRagdoll* ai : ais) pool->RecycleAI(ai);
            for (PropScript* p : props) pool->RecycleProp(p);
        });
        counted(frameAllocations, [&] { game.engine().Frame(kFrame); });
    };
    for (int i = 0; i < 3; ++i) cycle();
    poolAllocations = frameAllocations = 0;
    long cycles = 0;
    for (auto _ : state) {
        cycle();
        ++cycles;
    }
    state.counters["pool_allocs_per_cycle"] = static_cast<double>(poolAllocations) / cycles;
    state.counters["frame_allocs_per_cycle"] = static_cast<double>(frameAllocations) / cycles;
}
BENCHMARK(BM_PooledAllocations)->Iterations(40)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
