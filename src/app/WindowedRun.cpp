#include "app/WindowedRun.h"

#include <thread>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MaxSdkOverlay.h"
#include "platform/Renderer.h"
#include "platform/Window.h"

using namespace orvo;

namespace {
constexpr double kShortestFrame = 1.0 / 60.0;
}

std::unique_ptr<WindowedRun> WindowedRun::Open(const LaunchOptions& o, Engine& engine) {
    bool wantScreenshot = !o.screenshotFile.empty();
    if (o.headless && !wantScreenshot) return nullptr;  // no GL at all
    WindowSettings ws;
    ws.width = o.screenWidth;
    ws.height = o.screenHeight;
    std::string error;
    std::unique_ptr<Window> window;
    if (!o.headless) {
        window = Window::Open(ws, error);
        if (!window) Log::Warning("No window (" + error + "): running headless");
    }
    if (!window && wantScreenshot) {
        ws.visible = false;
        window = Window::Open(ws, error);
        if (!window) {
            Log::Error("Screenshot: no GL context for offscreen drawing (" + error + ")");
            return nullptr;
        }
    }
    if (!window) return nullptr;
    std::unique_ptr<Renderer> renderer = Renderer::Create(*window, RendererSettings{}, error);
    if (!renderer) {
        Log::Error("No renderer (" + error + ")" + (window->visible() ? ": running headless" : ""));
        return nullptr;
    }
    Log::Info("Graphics: " + window->glDescription());
    std::unique_ptr<WindowedRun> run(new WindowedRun(engine, std::move(window), std::move(renderer)));
    if (!run->window_->visible()) run->renderer_->SetRenderEveryFrame(false);  // only the screenshot frame
    if (wantScreenshot) {
        run->renderer_->RequestScreenshot(o.screenshotFile, o.screenshotFrame);
        run->screenshotAsked_ = true;
    }
    return run;
}

WindowedRun::WindowedRun(Engine& engine, std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer)
    : engine_(engine), window_(std::move(window)), renderer_(std::move(renderer)) {
    engine_.AddSystem(window_.get());
    engine_.AddSystem(renderer_.get());
    // Adverts are visible when there is something to see them on.
    engine_.GetOrCreateSystem<MaxSdkOverlay>();
}

WindowedRun::~WindowedRun() {
    engine_.RemoveSystem(renderer_.get());
    engine_.RemoveSystem(window_.get());
    renderer_.reset();  // its GL objects go while the context still exists
    window_.reset();
}

bool WindowedRun::visible() const { return window_->visible(); }

bool WindowedRun::closeRequested() const { return window_->closeRequested(); }

bool WindowedRun::screenshotMissing() const { return screenshotAsked_ && renderer_->screenshotsWritten() == 0; }

float WindowedRun::NextFrameTime() {
    using clock = std::chrono::steady_clock;
    auto now = clock::now();
    if (!started_) {
        started_ = true;
        last_ = now;
        return static_cast<float>(kShortestFrame);
    }
    double elapsed = std::chrono::duration<double>(now - last_).count();
    if (elapsed < kShortestFrame) {
        std::this_thread::sleep_for(std::chrono::duration<double>(kShortestFrame - elapsed));
        now = clock::now();
        elapsed = std::chrono::duration<double>(now - last_).count();
    }
    last_ = now;
    return static_cast<float>(elapsed);
}
