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

    // How the frames of a flick fall on the physics steps (a step lasts a
    // little longer than a frame, so now and then a frame has none). The
    // frame that moves the finger still steps with the held swipe; the next
    // one, which lifts it, steps with the flick added to that swipe (which
    // boxes the roll along the flick); the step after that kicks. Either of
    // the first two may have no step.
    struct Steps {
        bool held;   // a step with the held swipe
        bool flick;  // a step with the flick added to it
    };
    static constexpr Steps kUsualSteps{true, true};
    static constexpr Steps kOtherSteps[] = {{false, true}, {true, false}};

    // The ball's velocity right after a flick of `flick` pixels whose world
    // direction is the horizontal unit `direction`, from a roll at
    // `velocity`.
    orvo::Vector3 Kicked(const orvo::Vector3& velocity, const orvo::Vector3& direction, float flick,
                         Steps steps = kUsualSteps) const;
    // Where the ball is when the kick's impulse comes (it rolls on until then).
    orvo::Vector3 KickedFrom(const orvo::Vector3& from, const orvo::Vector3& velocity,
                             const orvo::Vector3& direction, float flick, Steps steps = kUsualSteps) const;
    // The kick's own velocity change alone.
    orvo::Vector3 Impulse(const orvo::Vector3& direction, float flick) const;
    // The flight from `from` with the velocity right after the kick.
    Landing Fly(const orvo::Vector3& from, const orvo::Vector3& kicked) const;
    // The rest of a flight already under way. With `steer`, a swipe held
    // from the next step on curves it: the controller turns the swipe's
    // force square to the travel, to its right for steer > 0, to its left
    // for steer < 0; |steer| is the swipe's length over a full swipe (up to
    // about 1.41 for a swipe into a corner).
    Landing Coast(const orvo::Vector3& from, const orvo::Vector3& velocity, float steer = 0.0f) const;

    // The kick toward `target`: the flick's world direction (leaning against
    // the ball's sideways roll) and length whose landing comes nearest it,
    // however the flick's frames fall on the physics steps.
    struct Kick {
        orvo::Vector3 direction;
        float flick = 0;
        Landing landing;    // with the usual steps
        float miss = 1e9f;  // horizontal distance from the landing to the target, at worst
    };
    Kick Aim(const orvo::Vector3& from, const orvo::Vector3& velocity, const orvo::Vector3& target, float minFlick,
             float maxFlick) const;
    // The kick of a given flick toward `target`: only its direction leans.
    Kick Toward(const orvo::Vector3& from, const orvo::Vector3& velocity, const orvo::Vector3& target,
                float flick) const;

private:
    orvo::Vector3 GroundStep(const orvo::Vector3& velocity, const orvo::Vector2& swipe) const;
    orvo::Vector3 BeforeKick(const orvo::Vector3& velocity, const orvo::Vector3& direction, float flick,
                             Steps steps = kUsualSteps, orvo::Vector3* moved = nullptr) const;
    float MissOf(const Landing& l, const orvo::Vector3& target) const;
    Kick Toward(const orvo::Vector3& from, const orvo::Vector3& velocity, const orvo::Vector3& target, float flick,
                bool everyWay) const;
    orvo::Vector3 Lean(const orvo::Vector3& velocity, const orvo::Vector3& towards, float flick) const;
    orvo::Vector3 NormalAt(float x, float z) const;
    Landing Simulate(const orvo::Vector3& from, const orvo::Vector3& velocity, bool airborne, int controlFrom,
                     float steer = 0.0f) const;

    const AutoplayHeightField& ground_;
    Ball ball_;
    Finger finger_;
};
