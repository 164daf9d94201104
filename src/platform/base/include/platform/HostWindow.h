#pragma once
// A window of the host that shows the engine's frames (Backend::OpenWindow):
// its GL context, the engine's renderer drawing into it, and its events.
// Attached to an engine it reads the host's events at the start of every
// frame (pointer and touches into the engine's input, the close request,
// Screen's size in pixels) and draws and presents at the render step.
// A hidden window draws offscreen: only the frames a screenshot needs.
#include <cstdint>
#include <string>
#include <vector>

namespace orvo {

class Engine;

class HostWindow {
public:
    virtual ~HostWindow() = default;

    // Makes the engine's renderer on this window's GL context. False with
    // `error` set when the context cannot serve it; the window is then of no
    // use and is dropped.
    virtual bool StartDrawing(std::string& error) = 0;
    // Adds the window's systems to `engine` (after StartDrawing); Detach
    // takes them out again before the window goes.
    virtual void Attach(Engine& engine) = 0;
    virtual void Detach(Engine& engine) = 0;

    virtual bool visible() const = 0;
    // The player closed the window (or the host asked the program to quit).
    virtual bool closeRequested() const = 0;
    // "OpenGL 3.3 core" or "OpenGL ES 3.0", then the driver's version text.
    virtual const std::string& glDescription() const = 0;

    // The swap waits for the display (the swap interval of 1 asked by
    // HostWindowSettings::vsync was accepted). False where unknown.
    virtual bool swapWaitsForDisplay() const { return false; }
    // The display's refresh rate in Hz; 0 when it does not say.
    virtual int refreshRate() const { return 0; }
    // Seconds the last frame's present spent waiting for the display (0
    // without vsync): not work of the frame.
    virtual double lastPresentWaitSeconds() const { return 0.0; }

    // Off: frames are drawn only when the window is visible or a screenshot
    // is due. On by default.
    virtual void SetDrawEveryFrame(bool on) = 0;
    // Writes frame `frame` (counted from 1) to the PNG `file`.
    virtual void RequestScreenshot(const std::string& file, long frame) = 0;
    virtual int screenshotsWritten() const = 0;
    // Draws the engine's scene now, outside the frame, and reads it back as
    // rows of RGBA from the top. False when nothing could be read.
    virtual bool DrawAndRead(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

}  // namespace orvo
