// The one keyframe lookup of the 3D clips and the 2D skeleton.
#include <gtest/gtest.h>

#include <vector>

#include "platform/KeyframeSampler.h"

using orvo::KeyframeSampler;

TEST(KeyframeSamplerTest, HoldingAndLoopingTracksFindTheirSpan) {
    const std::vector<float> keys{0.2f, 0.5f, 0.5f, 1.0f};
    auto timeOf = [](float t) { return t; };
    struct Case { float time, loop; size_t index, next; float fraction; } cases[] = {
        {0.0f, 0, 0, 0, 0},          // before the first key: holds it
        {0.35f, 0, 0, 1, 0.5f},      // between keys
        {0.5f, 0, 2, 3, 0},          // on keys of the same time: the later one
        {0.75f, 0, 2, 3, 0.5f},
        {1.0f, 0, 3, 3, 0},          // on the last key
        {1.4f, 0, 3, 3, 0},          // past the end: holds it
        {1.1f, 1.2f, 3, 0, 0.25f},   // looping: from the last key round to the first (0.4 s span)
        {0.1f, 1.2f, 3, 0, 0.75f},   // and before the first key, still on that span
        {0.35f, 1.2f, 0, 1, 0.5f},
    };
    for (const Case& c : cases) {
        KeyframeSampler::Span s = KeyframeSampler::Locate(keys, timeOf, c.time, c.loop);
        EXPECT_EQ(s.index, c.index) << c.time << " loop " << c.loop;
        EXPECT_EQ(s.next, c.next) << c.time << " loop " << c.loop;
        EXPECT_NEAR(s.fraction, c.fraction, 1e-5f) << c.time << " loop " << c.loop;
    }
    // One key: nothing to wrap to, whatever the loop.
    KeyframeSampler::Span one = KeyframeSampler::Locate(std::vector<float>{0.3f}, timeOf, 0.9f, 1.0f);
    EXPECT_EQ(one.index, 0u);
    EXPECT_EQ(one.next, 0u);
    EXPECT_EQ(one.fraction, 0.0f);
}
