#pragma once
// A seedable stream of uniform random numbers that gives the same sequence
// for the same seed on every platform and standard library: the generator is
// std::mt19937 (its output is fixed by the standard) and the mapping to
// ranges is our own, not std::uniform_*_distribution.
//
// Each float draw takes one 32-bit output; an int draw takes one, or more in
// the rare case that one is rejected to keep the draw unbiased.
#include <cstdint>
#include <random>

namespace orvo {

class RandomStream {
public:
    explicit RandomStream(uint32_t seed = 5489u);

    void InitState(uint32_t seed);
    // Uniform in [minInclusive, maxExclusive); minInclusive when
    // maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in the closed range between the two bounds (either may be the
    // larger one; equal bounds give that value).
    float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    float value();
    // The next raw 32-bit output.
    uint32_t NextUInt32();

private:
    std::mt19937 engine_;
};

}  // namespace orvo
