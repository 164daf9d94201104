#pragma once
// The window (with its renderer) of a run that shows its frames or writes a
// screenshot, from the backend; kept out of the launcher so that it stays a list of steps.
#include <chrono>
#include <memory>
#include <string>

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
    // Real seconds since the previous frame; without vsync it waits so that
    // a visible window shows at most 60 frames per second.
    float NextFrameTime();
    // A screenshot was asked for and not written (yet).
    bool screenshotMissing() const;

private:
    WindowedRun(orvo::Engine& engine, std::unique_ptr<orvo::HostWindow> window);

    orvo::Engine& engine_;
    std::unique_ptr<orvo::HostWindow> window_;
    bool screenshotAsked_ = false;
    std::chrono::steady_clock::time_point last_;
    bool started_ = false;
};
