#pragma once
// Writes one JSON line per physics step while a level is in play: the
// ball's position and velocity and the controller's state as the step
// left them. The tool for finding out why the ball did what it did.
// "frame" counts from 0 at start-up like the frames of a touch script.
//
//   {"step":412,"frame":495,"pos":[x,y,z],"vel":[x,y,z],"ballState":"Active",
//    "isCollPanl":true,"IsWaitFly":false,"_touchPhase":"Moved",
//    "SwipeDeltaPos":[x,y],"EndTouchdeltaPos":[x,y]}
#include <fstream>
#include <string>

#include "platform/EngineSystem.h"

class PlayTrace : public orvo::EngineSystem {
public:
    // False (with error()) when the file cannot be written.
    bool Open(const std::string& path);
    const std::string& error() const { return error_; }
    long linesWritten() const { return lines_; }

    void OnFixedStep(float dt) override;
    // After the physics world's step and its callbacks.
    int order() const override { return 1000; }

    // The line for the current state, or empty outside play.
    static std::string Line();

private:
    std::ofstream out_;
    std::string error_;
    long lines_ = 0;
};
