#include "app/WindowedRun.h"

#include <thread>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/HostWindow.h"
#include "platform/Log.h"
#include "platform/MaxSdkOverlay.h"

using namespace orvo;

namespace {
constexpr double kShortestFrame = 1.0 / 60.0;
}

std::unique_ptr<WindowedRun> WindowedRun::Open(const LaunchOptions& o, Engine& engine) {
    bool wantScreenshot = !o.screenshotFile.empty();
    if (o.headless && !wantScreenshot) return nullptr;  // no GL at all
    HostWindowSettings ws;
    ws.width = o.screenWidth;
    ws.height = o.screenHeight;
    std::string error;
    Backend& host = Backend::Current();
    std::unique_ptr<HostWindow> window;
    if (!o.headless) {
        window = host.OpenWindow(ws, error);
        if (!window) Log::Warning("No window ({}): running headless", error);
    }
    if (!window && wantScreenshot) {
        ws.visible = false;
        window = host.OpenWindow(ws, error);
        if (!window) {
            Log::Error("Screenshot: no GL context for offscreen drawing ({})", error);
            return nullptr;
        }
    }
    if (!window) return nullptr;
    if (!window->StartDrawing(error)) {
        Log::Error("No renderer ({}){}", error, window->visible() ? ": running headless" : "");
        return nullptr;
    }
    Log::Info("Graphics: {}", window->glDescription());
    std::unique_ptr<WindowedRun> run(new WindowedRun(engine, std::move(window)));
    if (!run->window_->visible()) run->window_->SetDrawEveryFrame(false);  // only the screenshot frame
    if (wantScreenshot) {
        run->window_->RequestScreenshot(o.screenshotFile, o.screenshotFrame);
        run->screenshotAsked_ = true;
    }
    return run;
}

WindowedRun::WindowedRun(Engine& engine, std::unique_ptr<HostWindow> window)
    : engine_(engine), window_(std::move(window)) {
    window_->Attach(engine_);
    // Adverts are visible when there is something to see them on.
    engine_.GetOrCreateSystem<MaxSdkOverlay>();
}

WindowedRun::~WindowedRun() {
    window_->Detach(engine_);
    window_.reset();
}

bool WindowedRun::visible() const { return window_->visible(); }

bool WindowedRun::closeRequested() const { return window_->closeRequested(); }

bool WindowedRun::screenshotMissing() const { return screenshotAsked_ && window_->screenshotsWritten() == 0; }

float WindowedRun::NextFrameTime() {
    using clock = std::chrono::steady_clock;
    auto now = clock::now();
    if (!started_) {
        started_ = true;
        last_ = now;
        return static_cast<float>(kShortestFrame);
    }
    if (Backend::Current().TakeFramesResumed()) {
        last_ = now;
        return static_cast<float>(kShortestFrame);
    }
    double elapsed = std::chrono::duration<double>(now - last_).count();
    if (elapsed < kShortestFrame && !Backend::Current().pacesFrames()) {
        std::this_thread::sleep_for(std::chrono::duration<double>(kShortestFrame - elapsed));
        now = clock::now();
        elapsed = std::chrono::duration<double>(now - last_).count();
    }
    last_ = now;
    return static_cast<float>(elapsed);
}
