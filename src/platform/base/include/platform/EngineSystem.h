#pragma once
// A service that takes part in the frame (input, physics, rendering, audio).
namespace orvo {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Before any game code of the frame: sample input, poll the window.
    virtual void OnFrameBegin() {}
    // After the frame's touch was derived, before any game code: route it
    // to the UI.
    virtual void OnInputSampled() {}
    // One fixed step after every behaviour's FixedUpdate: step the world,
    // then deliver the contact and trigger callbacks of that step.
    virtual void OnFixedStep(float dt) {}
    // After LateUpdate.
    virtual void OnRender() {}
    // After the deferred destroys.
    virtual void OnFrameEnd() {}
    // Lower runs first within a hook.
    virtual int order() const { return 0; }
};

}  // namespace orvo
