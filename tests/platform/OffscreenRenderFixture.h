#pragma once
// A test engine with a hidden window (SDL's offscreen driver: no display
// needed) and a renderer drawing into it. Tests that use it skip, with the
// reason, where no GL context can be made at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/Camera.h"
#include "platform/Renderer.h"
#include "platform/Window.h"

class OffscreenRenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests must not depend on (or open windows on) a display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        orvo::Resources::AddSearchRoot(std::string(ORVO_SOURCE_DIR) + "/tests/content");
        orvo::WindowSettings ws;
        ws.visible = false;
        std::string error;
        window_ = orvo::Window::Open(ws, error);
        if (!window_) GTEST_SKIP() << "no GL context can be created on this machine: " << error;
        renderer_ = orvo::Renderer::Create(*window_, orvo::RendererSettings{}, error);
        ASSERT_TRUE(renderer_) << error;
        renderer_->SetRenderEveryFrame(false);
        game_.engine().AddSystem(window_.get());
        game_.engine().AddSystem(renderer_.get());
    }
    void TearDown() override {
        if (renderer_) game_.engine().RemoveSystem(renderer_.get());
        if (window_) game_.engine().RemoveSystem(window_.get());
        renderer_.reset();
        window_.reset();
    }

    struct Frame {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        // x, y in screen pixels with the origin at the bottom left.
        const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4]; }
        float Luma(int x, int y) const {
            const uint8_t* p = At(x, y);
            return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
        }
    };

    Frame Render() {
        Frame f;
        renderer_->RenderFrame();
        EXPECT_TRUE(renderer_->ReadPixels(f.rgba, f.width, f.height));
        return f;
    }

    TestEngine game_;
    std::unique_ptr<orvo::Window> window_;
    std::unique_ptr<orvo::Renderer> renderer_;
};
