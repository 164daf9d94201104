#include "platform/RandomStream.h"

#include <algorithm>

namespace orvo {

RandomStream::RandomStream(uint32_t seed) : engine_(seed) {}

void RandomStream::InitState(uint32_t seed) { engine_.seed(seed); }

uint32_t RandomStream::NextUInt32() { return static_cast<uint32_t>(engine_()); }

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Reject the lowest (2^32 mod span) outputs so every result is equally likely.
    const uint32_t threshold = static_cast<uint32_t>(-span) % span;
    uint32_t draw = NextUInt32();
    while (draw < threshold) draw = NextUInt32();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + draw % span);
}

float RandomStream::value() {
    // 24 bits: every result k / (2^24 - 1) is an exact float, 0 and 1 included.
    return static_cast<float>(NextUInt32() >> 8) / 16777215.0f;
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    const double t = value();
    const double low = std::min(minInclusive, maxInclusive);
    const double high = std::max(minInclusive, maxInclusive);
    const double result = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
    // Rounding must not step outside the closed range.
    return static_cast<float>(std::clamp(result, low, high));
}

}  // namespace orvo
