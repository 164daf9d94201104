/*
 * Keeps a jump's own landing when it has room, and otherwise walks the planned way on from it,
 * cell by cell, returning the first cell that passes all the landing tests. It holds no state, so
 * each call judges the defenders afresh.
 */
#include "app/AutoplayJumpLanding.h"

#include <algorithm>
#include <cmath>

using namespace orvo;

namespace {
constexpr int kWayLook = 200;
constexpr float kLandingClearance = 1.5f;

// Distance over the ground, height ignored; with nobody up it stays 1e9, so any spot has room.
float Room(const std::vector<AutoplayDefenders::Defender>& defenders, const Vector3& p) {
    float nearest = 1e9f;
    for (const AutoplayDefenders::Defender& d : defenders) {
        if (d.state == AutoplayDefenders::State::Down) continue;
        float dx = d.position.x - p.x, dz = d.position.z - p.z;
        nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz));
    }
    return nearest;
}
}  // namespace

Vector3 AutoplayJumpLanding::Choose(const AutoplayPitchMap& map,
                                    const std::vector<AutoplayDefenders::Defender>& defenders,
                                    const AutoplayPitchMap::Jump& jump) {
    Vector3 to = map.CentreOf(jump.to);
    if (Room(defenders, to) >= kRoom) return to;
    Vector3 from = map.CentreOf(jump.from);
    int c = jump.to;
    for (int i = 0; i < kWayLook; ++i) {
        const AutoplayPitchMap::Jump* next = nullptr;
        c = map.NextStep(c, &next);
        // Past a second gap the flight would have to clear both.
        if (c < 0 || next) break;
        Vector3 p = map.CentreOf(c);
        float dx = p.x - from.x, dz = p.z - from.z;
        // Measured straight from the take-off: the walk ends here even if the way later bends back
        // within range.
        if (std::sqrt(dx * dx + dz * dz) > kMaxFlight) break;
        if (map.ClearanceOf(c) >= kLandingClearance && Room(defenders, p) >= kRoom &&
            map.LineClearOfBlocks(from, p))
            return p;
        if (map.IsTargetCell(c)) break;
    }
    // Nothing further on passed, so the crowded landing stands.
    return to;
}
