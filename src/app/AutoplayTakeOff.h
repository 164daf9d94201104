#pragma once
// How the autoplay bot takes off over a gap: once a jump lies just ahead it
// rolls straight at the landing (square up a ramp, not across its side),
// works out every frame where a kick from here would come down, and kicks
// as soon as that is on the landing, or at the very last ground before the
// drop.
#include "app/AutoplayFlight.h"
#include "app/AutoplayPitchMap.h"
#include "platform/Vector3.h"

class AutoplayTakeOff {
public:
    enum class Act { None, Roll, Kick };
    struct Decision {
        Act act = Act::None;
        orvo::Vector3 direction;     // Roll: where to roll
        float speed = 1.0f;          // Roll: share of a full swipe
        AutoplayFlight::Kick kick;  // Kick: the flick
        orvo::Vector3 target;        // where the kick is meant to land
    };

    void Reset() { committed_ = false; }
    bool committed() const { return committed_; }

    // `jump`: a jump on the way just ahead (or null). Holds on to it until
    // the kick, or until the ball has left its line. `landing`, when given,
    // replaces the jump's own landing cell (it is read when the jump is
    // first held on to).
    Decision Decide(const AutoplayPitchMap& map, const AutoplayFlight& flight, const orvo::Vector3& ball,
                    const orvo::Vector3& velocity, const AutoplayPitchMap::Jump* jump, long frame,
                    const orvo::Vector3* landing = nullptr);

private:
    bool committed_ = false;
    orvo::Vector3 from_, target_;
    long since_ = 0;
    float bestMiss_ = 1e9f;
};
