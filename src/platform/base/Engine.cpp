/*
 * Runs the game loop and answers the static Time and Input queries from the current engine. Frame
 * advances the clock, lets systems feed input, drains posted work, then goes through starts, fixed
 * steps, update, delayed calls, routines, tweens, late update, rendering and destruction. The
 * constructor makes the new engine current and the destructor puts the previous one back, so
 * engines must be destroyed in reverse order of creation. Systems are called through raw pointers
 * in ascending order().
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "platform/EngineSystem.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace orvo {

namespace {
Engine* g_current = nullptr;

double NowSeconds() {
    using namespace std::chrono;
    // steady_clock does not jump when the wall clock is changed.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Engine::Engine() : scene_(std::make_unique<Scene>()) {
    previous_ = g_current;
    g_current = this;
    clock_.realStart = NowSeconds();
}

Engine::~Engine() {
    // The scene goes first, while the schedulers its components talk to
    // still exist.
    tearingDown_ = true;
    scene_.reset();
    systems_.clear();
    ownedSystems_.clear();
    g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

void Engine::AddSystem(EngineSystem* system) {
    systems_.push_back(system);
    // Stable, so systems with equal order() keep the order they were added in.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
}

void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::Frame(float unscaledDelta) {
    FrameClock& c = clock_;
    // The upper bound also limits how many fixed steps one long stall can trigger; a negative
    // delta becomes zero.
    unscaledDelta = std::clamp(unscaledDelta, 0.0f, kMaximumDeltaTime);
    c.frameCount += 1;
    c.unscaledDeltaTime = unscaledDelta;
    c.unscaledTime += unscaledDelta;
    // A time scale of 0 freezes `time` and the fixed steps, while unscaledTime runs on.
    c.deltaTime = unscaledDelta * c.timeScale;
    c.time += c.deltaTime;

    // Sources (window, script, bot) set the pointer first; then the frame's
    // touch is derived once.
    // Index loops: a hook may create a system (appended, runs from its first hook on).
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameBegin();
    input_.Sample();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInputSampled();
    dispatcher_.Drain();

    scene_->RunStarts();

    // Fixed steps follow scaled time; a tiny epsilon keeps 1/60 s frames
    // from drifting against the 0.02 s step.
    c.accumulator += c.deltaTime;
    const double step = Time::kFixedDeltaTime;
    // Whole steps are consumed and the rest waits for the next frame. At 1/60 s, frame one gathers
    // 0.0167 and runs none; frame two reaches 0.0333, runs one step and keeps 0.0133.
    while (c.accumulator + 1e-9 >= step) {
        c.accumulator -= step;
        c.fixedTime += step;
        c.fixedStepCount += 1;
        // While set, Time::time and Time::deltaTime report the fixed clock to the code called
        // here.
        c.inFixedStep = true;
        scene_->RunFixedUpdate();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep(static_cast<float>(step));
        c.inFixedStep = false;
    }

    scene_->RunUpdate();
    invokes_.RunDue(c.time, c.frameCount);
    routines_.ResumeDue(c.time, NowSeconds() - c.realStart, c.frameCount);
    tweens_.Update(c.deltaTime);
    scene_->RunLateUpdate();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender();
    scene_->FlushDestroys();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameEnd();
}

void Engine::RunFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
}

// --- Time ---------------------------------------------------------------

namespace {
// Needs a current engine. frameCount and realtimeSinceStartup check for one themselves and answer
// 0 without it.
FrameClock& Clock() {
    assert(g_current && "no engine is running");
    return g_current->clock();
}
}  // namespace

float Time::time() {
    auto& c = Clock();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float Time::deltaTime() {
    auto& c = Clock();
    return c.inFixedStep ? kFixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(Clock().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(Clock().fixedTime); }
float Time::timeScale() { return Clock().timeScale; }
void Time::set_timeScale(float s) { Clock().timeScale = std::max(0.0f, s); }
long Time::frameCount() { return g_current ? g_current->clock().frameCount : 0; }
long Time::fixedStepCount() { return Clock().fixedStepCount; }
bool Time::inFixedTimeStep() { return Clock().inFixedStep; }
double Time::realtimeSinceStartup() {
    return g_current ? NowSeconds() - g_current->clock().realStart : 0;
}

// --- Input --------------------------------------------------------------

int Input::touchCount() { return g_current ? g_current->input().touchCount() : 0; }

// The index is ignored because InputState holds a single touch; without one a default Touch comes
// back.
Touch Input::GetTouch(int) {
    if (!g_current || !g_current->input().touch()) return Touch{};
    return *g_current->input().touch();
}

bool Input::multiTouchEnabled() { return g_current && g_current->input().multiTouchEnabled; }
void Input::set_multiTouchEnabled(bool v) {
    if (g_current) g_current->input().multiTouchEnabled = v;
}

}  // namespace orvo
