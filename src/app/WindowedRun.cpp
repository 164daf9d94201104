/*
 * Opens the window a run draws to, times its frames and gathers their statistics. Open settles
 * between a visible window, a hidden one for a screenshot and none at all; the constructor then
 * attaches the window to the engine and the destructor detaches it. For each frame NextFrameTime
 * comes first and FrameDone after the drawing, both working from last_, the frame's start.
 */
#include "app/WindowedRun.h"

#include <thread>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/HostWindow.h"
#include "platform/Log.h"
#include "platform/MaxSdkOverlay.h"

using namespace orvo;

std::unique_ptr<WindowedRun> WindowedRun::Open(const LaunchOptions& o, Engine& engine) {
    bool wantScreenshot = !o.screenshotFile.empty();
    if (o.headless && !wantScreenshot) return nullptr;  // no GL at all
    HostWindowSettings ws;
    ws.width = o.screenWidth;
    ws.height = o.screenHeight;
    // Measuring (--fps-cap) must not be held to the display's pace.
    ws.vsync = o.fpsCap == FramePacer::kFollowDisplay;
    std::string error;
    Backend& host = Backend::Current();
    std::unique_ptr<HostWindow> window;
    if (!o.headless) {
        window = host.OpenWindow(ws, error);
        if (!window) Log::Warning("No window ({}): running headless", error);
    }
    // Reached by a headless run that wants a screenshot, and also when the visible window failed,
    // so the picture can still be written.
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
    std::unique_ptr<WindowedRun> run(new WindowedRun(engine, std::move(window), o.fpsCap));
    if (!run->window_->visible()) run->window_->SetDrawEveryFrame(false);  // only the screenshot frame
    if (wantScreenshot) {
        run->window_->RequestScreenshot(o.screenshotFile, o.screenshotFrame);
        run->screenshotAsked_ = true;
    }
    return run;
}

// The pacer is built from window_, not from the parameter, which is empty after the move; window_
// must therefore stay declared before pacer_.
WindowedRun::WindowedRun(Engine& engine, std::unique_ptr<HostWindow> window, int fpsCap)
    : engine_(engine),
      window_(std::move(window)),
      pacer_(fpsCap, window_->swapWaitsForDisplay(), window_->refreshRate()) {
    if (window_->visible()) {
        if (fpsCap > 0) Log::Info("Frames: at most " + std::to_string(fpsCap) + " a second (--fps-cap)");
        else if (fpsCap == 0) Log::Info("Frames: no cap (--fps-cap 0)");
        else if (pacer_.swapPaces()) Log::Info("Frames: at the display's pace (vsync)");
        else Log::Info("Frames: at most " + std::to_string(pacer_.refreshHz()) + " a second (the display's refresh rate, no vsync)");
    }
    window_->Attach(engine_);
    // Adverts are visible when there is something to see them on.
    engine_.GetOrCreateSystem<MaxSdkOverlay>();
}

// The window must still exist while it detaches from the engine, so it is released afterwards.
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
    // The first frame has no predecessor to measure from, so it gets one nominal refresh, 1/60 s
    // at 60 Hz.
    if (!started_) {
        started_ = true;
        runStart_ = last_ = now;
        return static_cast<float>(1.0 / pacer_.refreshHz());
    }
    // Time spent suspended is dropped, or the first frame back would report the whole pause as its
    // length.
    if (Backend::Current().TakeFramesResumed()) {
        last_ = now;
        return static_cast<float>(1.0 / pacer_.refreshHz());
    }
    double elapsed = std::chrono::duration<double>(now - last_).count();
    // The pacer is told the time before any sleep below, so it judges the pace of the swap and not
    // of the cap.
    if (pacer_.NoteFrame(elapsed))
        Log::Warning("Frames: the swap does not wait for the display; capped at {} a second", pacer_.refreshHz());
    // A browser paces the frames itself (one per animation frame).
    const double shortest = Backend::Current().pacesFrames() ? 0.0 : pacer_.shortestFrame();
    // With a shortest frame of 10 ms and 4 ms gone, this sleeps 6 ms. The clock is read again
    // because a sleep may overrun, and the result must include that.
    if (elapsed < shortest) {
        std::this_thread::sleep_for(std::chrono::duration<double>(shortest - elapsed));
        now = clock::now();
        elapsed = std::chrono::duration<double>(now - last_).count();
    }
    last_ = now;
    return static_cast<float>(elapsed);
}

// Counts only the work: last_ was set after the pacing sleep, and the wait for the display is
// taken off. 9 ms since the start with 5 ms of waiting gives 4 ms. Before the first NextFrameTime
// there is no start to measure from.
void WindowedRun::FrameDone() {
    if (!started_ || !window_->visible()) return;
    const auto now = std::chrono::steady_clock::now();
    const double work = std::chrono::duration<double>(now - last_).count() - window_->lastPresentWaitSeconds();
    stats_.AddFrame(work > 0 ? work : 0.0, std::chrono::duration<double>(now - runStart_).count());
}
