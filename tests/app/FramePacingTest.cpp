// The pace of windowed frames and the figures --summary gives of them.
#include <gtest/gtest.h>

#include "app/FramePacer.h"
#include "app/FrameStats.h"

TEST(FramePacerTest, TheDisplayOrTheCapSetsTheShortestFrame) {
    struct Case {
        int fpsCap;
        bool vsync;
        int refreshHz;
        double shortest;
    };
    const Case cases[] = {
        {FramePacer::kFollowDisplay, true, 144, 0.0},         // the swap waits
        {FramePacer::kFollowDisplay, false, 144, 1.0 / 144},  // no vsync: the display's rate
        {FramePacer::kFollowDisplay, false, 0, 1.0 / 60},     // a display that does not say
        {0, true, 60, 0.0},                                   // measuring: nothing holds it back
        {0, false, 60, 0.0},
        {200, true, 60, 1.0 / 200},                           // a cap above the display's rate
        {30, false, 120, 1.0 / 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cap " << c.fpsCap << " vsync " << c.vsync << " " << c.refreshHz << " Hz");
        FramePacer pacer(c.fpsCap, c.vsync, c.refreshHz);
        EXPECT_DOUBLE_EQ(pacer.shortestFrame(), c.shortest);
    }
}

TEST(FramePacerTest, AVsyncThatDoesNotWaitFallsBackToTheDisplaysRate) {
    FramePacer pacer(FramePacer::kFollowDisplay, true, 60);
    // A slow frame now and then (loading) does not count against the swap.
    for (int i = 0; i < FramePacer::kUnpacedFramesToDistrust - 1; ++i) ASSERT_FALSE(pacer.NoteFrame(0.002));
    EXPECT_FALSE(pacer.NoteFrame(1.0 / 60));
    for (int i = 0; i < FramePacer::kUnpacedFramesToDistrust - 1; ++i) ASSERT_FALSE(pacer.NoteFrame(0.002));
    EXPECT_DOUBLE_EQ(pacer.shortestFrame(), 0.0);
    EXPECT_TRUE(pacer.NoteFrame(0.002));
    EXPECT_DOUBLE_EQ(pacer.shortestFrame(), 1.0 / 60);
    EXPECT_FALSE(pacer.NoteFrame(0.002)) << "said once";

    FramePacer capped(0, false, 60);
    for (int i = 0; i < 100; ++i) ASSERT_FALSE(capped.NoteFrame(0.001)) << "no vsync to distrust";
}

TEST(FrameStatsTest, QuantilesOfTheWorkAndFramesShownASecond) {
    FrameStats none;
    EXPECT_EQ(none.WorkQuantileMs(0.5), 0.0);
    EXPECT_EQ(none.framesPerSecond(), 0.0);

    FrameStats stats;
    // 100 frames of 1..100 ms of work, given out of order, shown over 4 s.
    for (int i = 0; i < 100; ++i) {
        int ms = (i * 37) % 100 + 1;
        stats.AddFrame(ms / 1000.0, 0.04 * (i + 1));
    }
    EXPECT_EQ(stats.frames(), 100);
    EXPECT_NEAR(stats.WorkQuantileMs(0.5), 50.0, 1e-9);
    EXPECT_NEAR(stats.WorkQuantileMs(0.95), 95.0, 1e-9);
    EXPECT_NEAR(stats.WorkQuantileMs(0.99), 99.0, 1e-9);
    EXPECT_NEAR(stats.WorkQuantileMs(1.0), 100.0, 1e-9);
    EXPECT_NEAR(stats.WorkQuantileMs(0.0), 1.0, 1e-9);
    EXPECT_NEAR(stats.framesPerSecond(), 25.0, 1e-9);

    FrameStats one;
    one.AddFrame(0.008, 0.01);
    EXPECT_NEAR(one.WorkQuantileMs(0.99), 8.0, 1e-9);
}
