#pragma once
// The game's shared random numbers (one stream, main thread only).
// Unseeded, the stream starts from a seed taken from the system, so plays
// differ; InitState() makes every draw after it replay exactly. Code that
// needs draws of its own that do not disturb the game's (the autoplay bot,
// simulated services) uses a RandomStream.
#include <cstdint>

namespace orvo {

class RandomStream;

class Random {
public:
    static void InitState(uint32_t seed);
    // [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // Closed range [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // [0, 1], both ends included.
    static float value();

    // The shared stream behind these calls.
    static RandomStream& Stream();
};

}  // namespace orvo
