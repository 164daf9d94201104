/*
 * Covers the conversion from window and finger coordinates to screen pixels, and a real window
 * opened hidden on SDL's offscreen driver. The conversion tests are pure arithmetic, while the
 * window tests skip themselves where no GL context can be made. Screen size is global state, so
 * the window tests put it back to 720 by 1280 at the end.
 */
#include "platform/Window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestEngine.h"
#include "platform/Screen.h"

using ::testing::HasSubstr;

namespace orvo {
namespace {

TEST(WindowTest, PointerPositionsBecomePixelsFromTheBottomLeft) {
    struct Case {
        int x, y, winW, winH, drawW, drawH;
        Vector2 pixels;
    } cases[] = {
        {0, 1279, 720, 1280, 720, 1280, {0, 0}},        // bottom-left pixel
        {719, 0, 720, 1280, 720, 1280, {719, 1279}},    // top-right pixel
        {100, 1279, 360, 1280, 720, 2560, {200, 0}},    // high DPI: twice the pixels
        {100, 639, 360, 640, 720, 1280, {200, 0}},
    };
    // The row is flipped before scaling: 639 in a window 640 high becomes row 0, and x = 100
    // doubles to 200 when the drawable is twice as wide.
    for (const Case& c : cases)
        EXPECT_EQ(Window::MouseToPixels(c.x, c.y, c.winW, c.winH, c.drawW, c.drawH), c.pixels) << c.x << "," << c.y;
    EXPECT_EQ(Window::FingerToPixels(0, 1, 720, 1280), Vector2(0, 0));
    // Finger positions are fractions measured from the top, so 0.25 leaves 0.75 of 1280, which is
    // 960.
    EXPECT_EQ(Window::FingerToPixels(0.5f, 0.25f, 720, 1280), Vector2(360, 960));
}

TEST(WindowTest, HiddenWindowSetsTheScreenToItsDrawableSize) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TestEngine game;
    // A size no window here has, so the later match proves that opening the window set it.
    Screen::SetSize(100, 100);
    WindowSettings ws;
    ws.visible = false;
    ws.width = 360;
    ws.height = 640;
    std::string error;
    auto window = Window::Open(ws, error);
    if (!window) GTEST_SKIP() << "no GL context can be created on this machine: " << error;
    EXPECT_EQ(Screen::width(), window->drawableWidth());
    EXPECT_EQ(Screen::height(), window->drawableHeight());
    EXPECT_EQ(window->drawableWidth(), 360);
    EXPECT_FALSE(window->visible());
    EXPECT_FALSE(window->closeRequested());
    EXPECT_THAT(window->glDescription(), HasSubstr("OpenGL"));
    game.engine().AddSystem(window.get());
    game.Frames(2);  // polling an offscreen window is harmless
    EXPECT_FALSE(window->closeRequested());
    // The engine was handed a raw pointer, so the window must leave the system list before it is
    // destroyed.
    game.engine().RemoveSystem(window.get());
    window.reset();
    Screen::SetSize(720, 1280);
}

TEST(WindowTest, EscapeQuitsAsClosingTheWindowDoes) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TestEngine game;
    WindowSettings ws;
    ws.visible = false;
    std::string error;
    auto window = Window::Open(ws, error);
    if (!window) GTEST_SKIP() << "no GL context can be created on this machine: " << error;
    window->PollEvents();
    ASSERT_FALSE(window->closeRequested());
    Window::PostKeyPressForTesting(Key::Escape);
    window->PollEvents();
    EXPECT_TRUE(window->closeRequested());
    window.reset();
    Screen::SetSize(720, 1280);
}

}  // namespace
}  // namespace orvo
