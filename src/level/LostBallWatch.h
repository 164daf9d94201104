#pragma once
// Keeps a level from running for ever once its ball can no longer be
// played. Two ways a ball is lost without touching the border:
// - it falls well below the level (a bonus level has no border at all, so a
//   ball flicked off its apron would fall for good);
// - it comes to rest off the pitch (on a limp AI player, on top of the goal
//   or a board), where no swipe steers it and no flick kicks it.
// The level flow feeds it the ball once per frame of play and ends the
// level as lost when it answers with a reason.
#include <string>

#include "platform/Vector3.h"

class LostBallWatch {
public:
    // Below the lowest marker of the layout by this much the ball is gone.
    static constexpr float kFallDepth = 30.0f;
    // Off the pitch and within this distance of where it stopped ...
    static constexpr float kRestRadius = 0.5f;
    // ... for this long (game seconds): it will not move again by itself.
    static constexpr float kRestSeconds = 3.0f;

    // A new level is in play; floorY is the height of its lowest marker.
    void Start(float floorY);
    // One frame of play. Returns why the ball is lost, or "" while it can
    // still be played.
    std::string Frame(const orvo::Vector3& ballPos, bool onPitch, float dt);

    float restSeconds() const { return rest_; }

private:
    float floorY_ = 0.0f;
    bool anchored_ = false;
    orvo::Vector3 anchor_;
    float rest_ = 0.0f;
};
