#pragma once
// Builds the engine and its services from the options, starts the game
// from its first scene and runs frames until the run is over.
#include <memory>
#include <string>

#include "app/LaunchOptions.h"

namespace orvo {
class Engine;
class SettingsStore;
class TouchRecorder;
class TouchScript;
}

class AutoplayBot;
class PlayTrace;
class WindowedRun;

class Launcher {
public:
    explicit Launcher(LaunchOptions options);
    ~Launcher();

    // Returns the process exit code.
    int Run();

    // The exit code once the run is over (a browser's run ends inside the
    // backend's frame loop, after Run() has handed it the frames).
    int exitCode() const { return exitCode_; }

private:
    // Run() in steps: Start() returns an exit code when the run is over
    // before its first frame, else -1; RunFrame(seconds) plays one frame and
    // says whether the run goes on; Finish() writes the summary and returns
    // the exit code.
    int Start();
    bool RunFrame(float unscaledDeltaTime);
    int Finish();

    // Each returns an ExitCode: Success to go on.
    int SetUp();
    bool SetUpTouches();
    // The game reported a fault it cannot go on from (it is logged). With a
    // window the error screen shows it; true while the run should go on to
    // show it: until the window is closed, or until the screenshot is taken.
    bool ShowFailure();
    // False when the summary was asked for and could not be written.
    bool WriteSummary(long frames) const;

    LaunchOptions options_;
    std::unique_ptr<orvo::SettingsStore> store_;
    std::unique_ptr<orvo::Engine> engine_;
    // Owned by the engine; the run stops when the script fails.
    orvo::TouchScript* script_ = nullptr;
    orvo::TouchRecorder* recorder_ = nullptr;
    std::unique_ptr<PlayTrace> trace_;
    std::unique_ptr<AutoplayBot> bot_;       // --autoplay
    std::unique_ptr<WindowedRun> windowed_;  // null when headless
    bool failureShown_ = false;
    bool inWindow_ = false;
    long frames_ = -1;  // frames to play; -1 until the run ends otherwise
    long played_ = 0;
    int exitCode_ = 0;
};
