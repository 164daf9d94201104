#pragma once
// The game's window and its GL context (SDL2): portrait 720 × 1280 by
// default, resizable and high-DPI aware. As an engine system it polls the
// window's events at the start of every frame, feeds the pointer to the
// engine's input and keeps Screen's size equal to the drawable size in
// pixels. A hidden window serves offscreen rendering (screenshots, tests);
// with SDL_VIDEODRIVER=offscreen no display is needed at all.
#include <memory>
#include <string>

#include "platform/EngineSystem.h"
#include "platform/PointerTracker.h"
#include "platform/RenderSurface.h"
#include "platform/Vector2.h"

namespace orvo {

struct WindowSettings {
    int width = 720;   // in window points; the drawable may have more pixels
    int height = 1280;
    std::string title = "Orvo Football";
    bool visible = true;
    bool vsync = true;
};

// The keys the game answers (it is played with the pointer alone).
enum class Key { Escape };

class Window : public EngineSystem, public RenderSurface {
public:
    // Opens the window and makes its GL context (3.3 core, else ES 3.0;
    // the environment ORVO_GLES=1 tries ES first) current. A hidden window prefers SDL's offscreen driver unless
    // SDL_VIDEODRIVER says otherwise. Null with `error` set when no video
    // device or no GL context is available.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window() override;

    void OnFrameBegin() override;
    int order() const override { return -100; }

    // The user closed the window, pressed Esc, or the system asked the
    // program to quit.
    bool closeRequested() const { return closeRequested_; }
    void RequestClose() { closeRequested_ = true; }
    bool visible() const override { return visible_; }
    int drawableWidth() const override { return drawableWidth_; }
    int drawableHeight() const override { return drawableHeight_; }
    // "OpenGL 3.3 core" or "OpenGL ES 3.0", then the driver's version text.
    const std::string& glDescription() const { return glDescription_; }
    bool isGLES() const { return gles_; }
    const char* videoDriver() const;

    // Shows the frame drawn into the default framebuffer.
    void Present() override;
    bool swapWaitsForDisplay() const override { return vsync_; }
    // The refresh rate of the display the window is on, in Hz; 0 when unknown.
    int refreshRate() const;
    // Seconds the last Present spent in the swap when it waits for the display.
    double lastPresentWaitSeconds() const { return presentWait_; }
    // Reads pending window events without running a frame.
    void PollEvents();
    // Puts a key press on the event queue as the keyboard would (tests).
    static void PostKeyPressForTesting(Key key);

    PointerTracker& pointer() { return pointer_; }

    // A mouse position in window points (origin top left) as drawable
    // pixels with the origin at the bottom left.
    static Vector2 MouseToPixels(int x, int y, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // A touch position normalised to 0..1 (origin top left) as drawable pixels, origin bottom left.
    static Vector2 FingerToPixels(float x, float y, int drawableWidth, int drawableHeight);

private:
    struct Native;
    explicit Window(std::unique_ptr<Native> native);
    void RefreshSize();
    void HandleEvent(const void* sdlEvent);

    std::unique_ptr<Native> native_;
    PointerTracker pointer_;
    bool closeRequested_ = false;
    bool visible_ = true;
    bool gles_ = false;
    bool vsync_ = false;
    double presentWait_ = 0.0;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    std::string glDescription_;
};

}  // namespace orvo
