/*
 * Renders a prefab scene offscreen and checks that debug lines really reach the pixels. The
 * fixture loads the scene, switches on every debug option and installs DebugDraw; the test then
 * compares one picture taken before the lines are added with one taken after.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "OffscreenRenderFixture.h"
#include "platform/DebugDraw.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace orvo {
namespace {

class DebugDrawRenderTest : public OffscreenRenderFixture {
protected:
    void SetUp() override {
        OffscreenRenderFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked before the scene is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(Resources::Instantiate("Prefabs/Render/RenderScene"), nullptr);
        ASSERT_NE(Camera::main(), nullptr);
        DebugSwitches all;
        for (const auto& info : DebugSwitches::All()) all.Set(info.id, true);
        draw_ = DebugDraw::Install(all);
        game_.Frames(1);
    }
    // The most magenta pixel of the square of `r` around (x, y): thin lines
    // may fall a pixel off the projected point.
    static int Magenta(const Frame& f, int x, int y, int r) {
        // Scores a pixel as the smaller of red and blue, minus green: pure magenta gives 255, any
        // grey 0 and pure green -255, the lowest possible.
        int best = -255;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const uint8_t* p = f.At(std::clamp(x + dx, 0, f.width - 1), std::clamp(y + dy, 0, f.height - 1));
                best = std::max(best, std::min(p[0], p[2]) - p[1]);
            }
        return best;
    }

    DebugDraw* draw_ = nullptr;
};

TEST_F(DebugDrawRenderTest, WorldAndScreenLinesShowInThePicture) {
    const Color magenta(1, 0, 1, 1);
    Camera* cam = Camera::main();
    // The world line lies 6 units in front of the camera and runs 1.5 to each side, so its middle
    // projects to `mid`.
    Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 6.0f;
    Vector3 a = ahead - cam->transform()->right() * 1.5f, b = ahead + cam->transform()->right() * 1.5f;
    Vector3 mid = cam->WorldToScreenPoint(ahead);
    const int sx = Screen::width() / 4, sy = Screen::height() / 5;

    Frame before = Render();
    // Both spots must start out without magenta, or the later checks could pass with no line
    // drawn.
    ASSERT_LT(Magenta(before, static_cast<int>(mid.x), static_cast<int>(mid.y), 1), 100) << "pick a spot that is not magenta";
    ASSERT_LT(Magenta(before, sx + 50, sy, 0), 100);

    draw_->AddLine(a, b, magenta);
    draw_->AddScreenLine({static_cast<float>(sx), static_cast<float>(sy)},
                         {static_cast<float>(sx + 100), static_cast<float>(sy)}, magenta);
    Frame after = Render();
    EXPECT_GT(Magenta(after, static_cast<int>(mid.x), static_cast<int>(mid.y), 1), 150);
    // The screen line is level and 100 pixels long, so its middle is checked at the exact pixel;
    // the projected world line gets one pixel of slack.
    EXPECT_GT(Magenta(after, sx + 50, sy, 0), 200);
    // Only along the line: well off it the picture is as before.
    EXPECT_LT(Magenta(after, sx + 50, sy + 20, 0), 100);
}

}  // namespace
}  // namespace orvo
