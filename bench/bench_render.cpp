// Frame time of the renderer on this machine's GL (llvmpipe without a GPU):
// 200 lit meshes casting shadows on a pitch and 2 trails at 720 × 1280,
// drawn offscreen (SDL's offscreen driver, no display needed), with and
// without multisampling (and, for comparison, without shadows); and the real
// game with levels 16 and 24 (the most to draw) in play, its cameras, canvases and
// shadows as a player sees them. Each iteration is one engine frame plus a
// glFinish, so the figure is what a frame really costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/MeshRenderer.h"
#include "platform/Renderer.h"
#include "platform/Screen.h"
#include "platform/TrailRenderer.h"
#include "platform/Window.h"

using namespace orvo;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BuildScene(Scene& scene, std::vector<Transform*>& runners, bool shadows) {
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 12, -24});
    cam->transform()->set_localEulerAngles({25, 0, 0});
    cam->AddComponent<Camera>()->cullingMask = ~32u;

    GameObject* sun = scene.CreateGameObject("Directional Light");
    sun->transform()->set_localEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->shadows = shadows;

    auto* pitch = scene.CreateGameObject("Pitch")->AddComponent<MeshRenderer>();
    pitch->mesh = "plane";
    pitch->size = {60, 1, 100};
    pitch->color = Color(0.3f, 0.62f, 0.27f);
    pitch->castShadows = false;  // as the levels' turf: it only receives

    const char* meshes[] = {"sphere", "capsule", "box", "cylinder"};
    for (int i = 0; i < 200; ++i) {
        GameObject* obj = scene.CreateGameObject("Thing" + std::to_string(i));
        float x = -20.0f + 40.0f * static_cast<float>(i % 20) / 19.0f;
        float z = -10.0f + 50.0f * static_cast<float>(i / 20) / 9.0f;
        obj->transform()->set_position({x, 0.6f, z});
        obj->transform()->set_localEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
        auto* r = obj->AddComponent<MeshRenderer>();
        r->mesh = meshes[i % 4];
        r->size = {0.8f, 1.2f, 0.8f};
        r->radius = 0.35f;
        r->height = 1.2f;
        r->color = Color(0.9f, 0.2f + 0.003f * i, 0.2f);
        r->pattern = static_cast<MeshPattern>(i % 5);
    }
    for (int i = 0; i < 2; ++i) {
        GameObject* runner = scene.CreateGameObject("Runner" + std::to_string(i));
        auto* trail = runner->AddComponent<TrailRenderer>();
        trail->time = 1.0f;
        trail->width = 0.5f;
        runners.push_back(runner->transform());
    }
}

void BM_RenderFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Screen::SetSize(720, 1280);
    WindowSettings ws;
    ws.visible = false;
    std::string error;
    auto window = Window::Open(ws, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    RendererSettings rs;
    rs.msaaSamples = static_cast<int>(state.range(0));
    auto renderer = Renderer::Create(*window, rs, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        Engine engine;
        std::vector<Transform*> runners;
        BuildScene(engine.scene(), runners, state.range(1) != 0);
        engine.AddSystem(window.get());
        engine.AddSystem(renderer.get());
        long frame = 0;
        auto step = [&] {
            float t = static_cast<float>(frame++) * kFrame;
            for (size_t i = 0; i < runners.size(); ++i)
                runners[i]->set_position({6 * std::sin(t + static_cast<float>(i) * 3), 0.4f, 10 * std::cos(t * 0.7f)});
            engine.Frame(kFrame);
            renderer->Finish();
        };
        for (int i = 0; i < 60; ++i) step();  // trails full, caches warm
        for (auto _ : state) step();
        const RenderStats& s = renderer->lastStats();
        state.counters["drawCalls"] = s.drawCalls;
        state.counters["meshes"] = s.meshes;
        state.counters["triangles"] = s.triangles;
        state.counters["msaa"] = renderer->msaaSamples();
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        engine.RemoveSystem(renderer.get());
        engine.RemoveSystem(window.get());
    }
    renderer.reset();
    window.reset();
}
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"msaa", "shadows"})
    ->Args({4, 1})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// A level in play in the real game (its three cameras, the UI over them,
// the shadowing light), drawn by the game's renderer at 720 × 1280.
void RenderLevel(benchmark::State& state, int level) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Screen::SetSize(720, 1280);
    WindowSettings ws;
    ws.visible = false;
    std::string error;
    auto window = Window::Open(ws, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    RendererSettings rs;
    rs.msaaSamples = static_cast<int>(state.range(0));
    rs.edgeFilter = state.range(1) != 0;
    auto renderer = Renderer::Create(*window, rs, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        bench::BenchGame game;
        game.Play(level);
        Engine& engine = game.engine();
        engine.AddSystem(window.get());
        engine.AddSystem(renderer.get());
        auto step = [&] {
            engine.Frame(kFrame);
            renderer->Finish();
        };
        for (int i = 0; i < 60; ++i) step();  // the level's intro tweens done, caches warm
        for (auto _ : state) step();
        const RenderStats& s = renderer->lastStats();
        state.counters["drawCalls"] = s.drawCalls;
        state.counters["meshes"] = s.meshes;
        state.counters["triangles"] = s.triangles;
        state.counters["uiQuads"] = s.uiQuads;
        state.counters["msaa"] = renderer->msaaSamples();
        state.counters["clears"] = s.clears;
        state.counters["shadowMaps"] = s.shadowMapsDrawn;
        state.counters["shadowMapSize"] = s.shadowMapSize;
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        engine.RemoveSystem(renderer.get());
        engine.RemoveSystem(window.get());
    }
    renderer.reset();
    window.reset();
}

// Level 16 (the funnel, level 14 before the ladder was ordered again) and
// level 24, the one with the most to draw.
void BM_RenderLevel16(benchmark::State& state) { RenderLevel(state, 16); }
void BM_RenderLevel24(benchmark::State& state) { RenderLevel(state, 24); }
BENCHMARK(BM_RenderLevel16)
    ->ArgNames({"msaa", "edges"})
    ->Args({4, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderLevel24)
    ->ArgNames({"msaa", "edges"})
    ->Args({4, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
