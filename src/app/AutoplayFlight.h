#pragma once
// Where a kicked ball comes down. The bot works a flight out step by step
// the way the physics and the ball's controller do (the kick's impulse,
// drag, gravity and the down force, the caps on rising and on speed) over
// the heights of the pitch, so that a kick from a ramp, a kick that meets a
// ramp on its way up and a kick toward a far island land where they are
// meant to.
#include "platform/Vector2.h"
#include "platform/Vector3.h"

class AutoplayHeightField;

class AutoplayFlight {
public:
    // What of the ball, the finger and the camera a flight depends on.
    struct Ball {
        float mass = 1.0f;
        float drag = 0.0f;
        float radius = 0.5f;
    };
    struct Finger {
        orvo::Vector2 swipe;  // the swipe held when the flick starts (pixels)
        float cameraAngle = 0;  // degrees: the controller's screen-to-world turn
    };
    struct Landing {
        bool onGround = false;  // false: it falls past the pitch or hits a side
        orvo::Vector3 at;       // the ball's centre where it touches down
        float seconds = 0;
    };

    AutoplayFlight(const AutoplayHeightField& ground, const Ball& ball, const Finger& finger)
        : ground_(ground), ball_(ball), finger_(finger) {}

    // Screen vectors and world directions, as the controller maps them.
    orvo::Vector2 ScreenFrom(const orvo::Vector3& world) const;
    orvo::Vector3 WorldFrom(const orvo::Vector2& screen) const;

    // The ball's velocity right after a flick of `flick` pixels whose world
    // direction is the horizontal unit `direction`, from a roll at
    // `velocity`. The flick's move first adds to the held swipe for a
    // physics step, which boxes the roll along the flick.
    orvo::Vector3 Kicked(const orvo::Vector3& velocity, const orvo::Vector3& direction, float flick) const;
    // The kick's own velocity change alone.
    orvo::Vector3 Impulse(const orvo::Vector3& direction, float flick) const;
    // The flight from `from` with the velocity right after the kick.
    Landing Fly(const orvo::Vector3& from, const orvo::Vector3& kicked) const;
    // The rest of a flight already under way (no swipe held).
    Landing Coast(const orvo::Vector3& from, const orvo::Vector3& velocity) const;

    // The kick toward `target`: the flick's world direction (leaning against
    // the ball's sideways roll) and length whose landing comes nearest it.
    struct Kick {
        orvo::Vector3 direction;
        float flick = 0;
        Landing landing;
        float miss = 1e9f;  // horizontal distance from the landing to the target
    };
    Kick Aim(const orvo::Vector3& from, const orvo::Vector3& velocity, const orvo::Vector3& target, float minFlick,
             float maxFlick) const;
    // The kick of a given flick toward `target`: only its direction leans.
    Kick Toward(const orvo::Vector3& from, const orvo::Vector3& velocity, const orvo::Vector3& target,
                float flick) const;

private:
    orvo::Vector3 BeforeKick(const orvo::Vector3& velocity, const orvo::Vector3& direction, float flick) const;
    orvo::Vector3 Lean(const orvo::Vector3& velocity, const orvo::Vector3& towards, float flick) const;
    orvo::Vector3 NormalAt(float x, float z) const;
    Landing Simulate(const orvo::Vector3& from, const orvo::Vector3& velocity, bool airborne, int controlFrom) const;

    const AutoplayHeightField& ground_;
    Ball ball_;
    Finger finger_;
};
