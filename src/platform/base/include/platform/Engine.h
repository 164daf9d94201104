#pragma once
// One running game: the scene, frame time, timers, tweens, input and the
// engine systems, stepped one frame at a time. Exactly one engine is current
// per process; the static facades (Time, Input, ...) read it.
#include <memory>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/InputState.h"
#include "platform/InvokeScheduler.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/RoutineScheduler.h"
#include "platform/Scene.h"
#include "platform/TweenManager.h"

namespace orvo {

class EngineSystem;

struct FrameClock {
    double time = 0;           // scaled
    double unscaledTime = 0;
    double fixedTime = 0;      // scaled, advanced per fixed step
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double accumulator = 0;
    long frameCount = 0;
    long fixedStepCount = 0;
    bool inFixedStep = false;
    double realStart = 0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    Scene& scene() { return *scene_; }
    // True while the engine destroys its scene and systems.
    bool tearingDown() const { return tearingDown_; }
    FrameClock& clock() { return clock_; }
    InvokeScheduler& invokes() { return invokes_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }
    MainThreadDispatcher& dispatcher() { return dispatcher_; }
    InputState& input() { return input_; }

    // Systems are not owned; remove them before destroying them.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // Systems the engine owns (created on demand by the service that needs
    // them, for example the physics world). Destroyed after the scene.
    template <class T>
    T* FindSystem() const {
        for (auto& s : ownedSystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    template <class T, class... Args>
    T* GetOrCreateSystem(Args&&... args) {
        if (T* t = FindSystem<T>()) return t;
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        ownedSystems_.push_back(std::move(owned));
        AddSystem(raw);
        return raw;
    }

    // Frame time above this is cut, so a stall does not become a burst of
    // physics steps.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    // One frame of `unscaledDeltaTime` seconds, in the fixed order: input,
    // dispatcher, starts, fixed steps, update, delayed calls, routines,
    // tweens, late update, render, deferred destroys.
    void Frame(float unscaledDeltaTime);
    void RunFrames(int count, float unscaledDeltaTime);

private:
    std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;
    std::unique_ptr<Scene> scene_;
    FrameClock clock_;
    InvokeScheduler invokes_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    MainThreadDispatcher dispatcher_;
    InputState input_;
    std::vector<EngineSystem*> systems_;
    Engine* previous_ = nullptr;
    bool tearingDown_ = false;
};

}  // namespace orvo
