// Screenshots and the window fall-back of the executable, end to end, with
// no display (the runs unset DISPLAY).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "RunExe.h"
#include "TestEngine.h"
#include "platform/PngFile.h"

using ::testing::HasSubstr;

namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(WindowedRunTest, HeadlessScreenshotWritesTheAskedFrameAtScreenSize) {
    TempDir dir;
    struct Case {
        const char* screen;
        int width, height;
    };
    for (Case c : {Case{"", 720, 1280}, Case{"--screen 360x640", 360, 640}}) {
        SCOPED_TRACE(c.screen);
        auto png = dir.path() / (std::to_string(c.width) + ".png");
        ExeResult r = RunOrvo(std::string("--headless --frames 5 --screenshot-frame 3 ") + c.screen + " --screenshot " +
                              png.string() + " --data-dir " + (dir.path() / "data").string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_THAT(r.output, HasSubstr("Screenshot of frame 3 written"));
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        std::string error;
        ASSERT_TRUE(orvo::PngFile::Read(png.string(), rgba, w, h, error)) << error;
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        for (size_t i = 3; i < rgba.size(); i += 4) ASSERT_EQ(rgba[i], 255) << "alpha is forced opaque";
    }
}

TEST(WindowedRunTest, ScreenshotFrameBeyondTheRunIsAnError) {
    TempDir dir;
    auto png = dir.path() / "late.png";
    ExeResult r = RunOrvo("--headless --frames 3 --screenshot-frame 10 --screenshot " + png.string() + " --data-dir " +
                          (dir.path() / "data").string());
    EXPECT_EQ(r.exitCode, 4) << r.output;
    EXPECT_THAT(r.output, HasSubstr("frame 10 was not written"));
    EXPECT_FALSE(std::filesystem::exists(png));
}

TEST(WindowedRunTest, AFailedStartUpIsShownOnAnErrorScreen) {
    TempDir dir;
    const auto content = dir.path() / "content";
    std::filesystem::copy(std::string(ORVO_SOURCE_DIR) + "/content", content, std::filesystem::copy_options::recursive);
    std::filesystem::remove(content / "Prefabs/UI/BannerImage.json");
    const auto png = dir.path() / "error.png";
    ExeResult r = RunOrvo("--headless --screenshot-frame 3 --screenshot " + png.string() + " --content " +
                          content.string() + " --data-dir " + (dir.path() / "data").string());
    EXPECT_EQ(r.exitCode, 2) << "still a failed start-up\n" << r.output;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(orvo::PngFile::Read(png.string(), rgba, w, h, error)) << error << "\n" << r.output;
    // The screen's dark red background fills the frame; its text is light.
    auto pixel = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; };
    const uint8_t* corner = pixel(w - 4, h - 4);
    EXPECT_NEAR(corner[0], 0x2B, 2);
    EXPECT_NEAR(corner[1], 0x1E, 2);
    EXPECT_NEAR(corner[2], 0x1E, 2);
    int light = 0;
    for (int y = 0; y < h / 3; ++y)
        for (int x = 0; x < w; ++x) light += pixel(x, y)[0] > 200;
    EXPECT_GT(light, 2000) << "the title and the failed step are written on it";
}

TEST(WindowedRunTest, HeadlessRunMakesNoGraphicsAndAWindowlessMachineFallsBackOnce) {
    TempDir dir;
    std::string data = " --data-dir " + (dir.path() / "data").string();
    ExeResult headless = RunOrvo("--headless --frames 3" + data);
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    EXPECT_EQ(Count(headless.output, "Graphics:"), 0) << headless.output;
    EXPECT_EQ(Count(headless.output, "No window"), 0) << headless.output;

    // Without --headless and without a display: one warning, then a headless run.
    ExeResult windowless = RunOrvo("--frames 3 --summary " + (dir.path() / "s.json").string() + data);
    ASSERT_EQ(windowless.exitCode, 0) << windowless.output;
    EXPECT_EQ(Count(windowless.output, "No window"), 1) << windowless.output;
    EXPECT_EQ(Count(windowless.output, "Graphics:"), 0) << windowless.output;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "s.json"));
}

// A window's frame is drawn straight into the window (resolved or filtered
// into it, or drawn there from the start), and read back from there: the
// picture must be the one a headless run draws into its own frame. Frames
// of a window follow the clock, so only what stands still is compared: the
// top bar, and the pitch below the ball on average.
TEST(WindowedRunTest, AWindowShowsTheFrameAHeadlessRunDrawsInEveryAntiAliasing) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    const std::string xvfb = "xvfb-run -a -s '-screen 0 720x1280x24'";
    for (const char* mode : {"msaa4", "edge", "none"}) {
        SCOPED_TRACE(mode);
        const std::string env = std::string("ORVO_ANTIALIASING=") + mode + " ";
        std::vector<uint8_t> pictures[2];
        for (int windowed = 0; windowed < 2; ++windowed) {
            auto png = dir.path() / (std::string(mode) + std::to_string(windowed) + ".png");
            ExeResult r = RunOrvo(std::string(windowed ? "" : "--headless ") +
                                      "--play-level 5 --seed 1 --frames 12 --screenshot-frame 10 --screenshot " +
                                      png.string() + " --data-dir " + (dir.path() / png.stem()).string(),
                                  env + (windowed ? xvfb : ""));
            ASSERT_EQ(r.exitCode, 0) << r.output;
            ASSERT_THAT(r.output, HasSubstr("Screenshot of frame 10 written")) << r.output;
            if (windowed) ASSERT_THAT(r.output, HasSubstr("Graphics:")) << "no window was opened: " << r.output;
            int w = 0, h = 0;
            std::string error;
            ASSERT_TRUE(orvo::PngFile::Read(png.string(), pictures[windowed], w, h, error)) << error;
            ASSERT_EQ(w, 720);
            ASSERT_EQ(h, 1280);
        }
        // The top bar stands still: the same pixels but for a few.
        int differing = 0;
        for (int y = 0; y < 130; ++y)
            for (int x = 0; x < 720; ++x)
                for (int c = 0; c < 3; ++c) {
                    size_t i = (static_cast<size_t>(y) * 720 + x) * 4 + c;
                    if (std::abs(pictures[0][i] - pictures[1][i]) > 8) {
                        differing += 1;
                        break;
                    }
                }
        EXPECT_LT(differing, 720 * 130 / 100) << "the top bar";
        // The pitch's bands move with the camera by a row or two: the same
        // colour on average.
        for (int c = 0; c < 3; ++c) {
            double sum[2] = {0, 0};
            for (int k = 0; k < 2; ++k)
                for (int y = 560; y < 900; ++y)
                    for (int x = 0; x < 720; ++x) sum[k] += pictures[k][(static_cast<size_t>(y) * 720 + x) * 4 + c];
            EXPECT_NEAR(sum[0] / (340.0 * 720), sum[1] / (340.0 * 720), 4.0) << "the pitch, channel " << c;
        }
    }
}

}  // namespace
