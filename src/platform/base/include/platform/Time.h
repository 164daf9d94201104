#pragma once
// Frame time as the game sees it. Owned by the engine; read through statics.
namespace orvo {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;

    // Scaled game time since start-up (inside a fixed step: the fixed time).
    static float time();
    // Scaled frame time (inside a fixed step: the fixed step).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float fixedTime();
    static float timeScale();
    static void set_timeScale(float scale);
    static long frameCount();
    static long fixedStepCount();
    static bool inFixedTimeStep();
    static double realtimeSinceStartup();
};

}  // namespace orvo
