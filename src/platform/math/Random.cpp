/*
 * Forwards static random calls to one shared RandomStream, so draws from any caller advance the
 * same sequence.
 */
#include "platform/Random.h"

#include <random>

#include "platform/RandomStream.h"

namespace orvo {

RandomStream& Random::Stream() {
    // Constructed on first use, even when that is InitState, which then replaces the random_device
    // seed and makes later draws repeatable.
    static RandomStream stream(std::random_device{}());
    return stream;
}

void Random::InitState(uint32_t seed) { Stream().InitState(seed); }

int Random::Range(int minInclusive, int maxExclusive) { return Stream().Range(minInclusive, maxExclusive); }

float Random::Range(float minInclusive, float maxInclusive) { return Stream().Range(minInclusive, maxInclusive); }

float Random::value() { return Stream().value(); }

}  // namespace orvo
