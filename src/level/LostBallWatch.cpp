/*
 * Checks the ball's height first, then times its rest around an anchor point; Start must reset
 * that state before a new level's first Frame.
 */
#include "level/LostBallWatch.h"

#include <cstdio>

using namespace orvo;

void LostBallWatch::Start(float floorY) {
    floorY_ = floorY;
    anchored_ = false;
    rest_ = 0.0f;
}

std::string LostBallWatch::Frame(const Vector3& ballPos, bool onPitch, float dt) {
    if (ballPos.y < floorY_ - kFallDepth) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "the ball fell out of the level (y = %.1f)", ballPos.y);
        return buf;
    }
    // A ball on the pitch can always be swiped or kicked, however long it
    // lies there.
    if (onPitch || !anchored_ || (ballPos - anchor_).magnitude() > kRestRadius) {
        // On the pitch this clears the anchor, so the first frame off it comes here again and
        // starts the rest at zero.
        anchored_ = !onPitch;
        anchor_ = ballPos;
        rest_ = 0.0f;
        return "";
    }
    rest_ += dt > 0 ? dt : 0.0f;
    if (rest_ < kRestSeconds) return "";
    char buf[128];
    std::snprintf(buf, sizeof buf, "the ball has rested off the pitch for %.0f s at (%.1f, %.1f, %.1f)", kRestSeconds,
                  ballPos.x, ballPos.y, ballPos.z);
    return buf;
}
