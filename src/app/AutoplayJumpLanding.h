#pragma once
// Where the autoplay bot lands a jump. The way's own landing (the first
// ground past the gap) can lie right by a footballer: a ball that comes
// down there is tackled before it rolls a step. Then the jump is carried
// on along the way to the first ground with room round it.
#include <vector>

#include "app/AutoplayDefenders.h"
#include "app/AutoplayPitchMap.h"
#include "platform/Vector3.h"

class AutoplayJumpLanding {
public:
    // The landing for `jump` with the defenders as they stand.
    static orvo::Vector3 Choose(const AutoplayPitchMap& map, const std::vector<AutoplayDefenders::Defender>& defenders,
                                const AutoplayPitchMap::Jump& jump);

    // A landing nearer than this to a footballer still up is tackled at once.
    static constexpr float kRoom = 9.0f;
    // Longest flight looked for (the longest flick carries about 85).
    static constexpr float kMaxFlight = 60.0f;
};
