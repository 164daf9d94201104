#pragma once
// The window (with its renderer) of a run that shows its frames or writes a
// screenshot, from the backend; kept out of the launcher so that it stays a list of steps.
#include <chrono>
#include <memory>
#include <string>

#include "app/FramePacer.h"
#include "app/FrameStats.h"
#include "app/LaunchOptions.h"

namespace orvo {
class Engine;
class HostWindow;
}  // namespace orvo

class WindowedRun {
public:
    // What the options ask for: a visible window unless --headless (a run
    // without a display falls back to headless with one warning line), and
    // a hidden offscreen one when only a screenshot needs drawing. Null when
    // neither is wanted or none could be made (logged).
    static std::unique_ptr<WindowedRun> Open(const LaunchOptions& options, orvo::Engine& engine);
    ~WindowedRun();

    bool visible() const;
    // The player closed the window.
    bool closeRequested() const;
    // Real seconds since the previous frame's start; waits first where the
    // pace (FramePacer) asks for it.
    float NextFrameTime();
    // The frame begun by NextFrameTime has been drawn and shown.
    void FrameDone();
    const FrameStats& frameStats() const { return stats_; }
    // A screenshot was asked for and not written (yet).
    bool screenshotMissing() const;

private:
    WindowedRun(orvo::Engine& engine, std::unique_ptr<orvo::HostWindow> window, int fpsCap);

    orvo::Engine& engine_;
    std::unique_ptr<orvo::HostWindow> window_;
    bool screenshotAsked_ = false;
    FramePacer pacer_;
    FrameStats stats_;
    std::chrono::steady_clock::time_point runStart_;
    std::chrono::steady_clock::time_point last_;  // the current frame's start
    bool started_ = false;
};
