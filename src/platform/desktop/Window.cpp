/*
 * Opens an SDL window with a GL context and turns SDL's events into pointer input, size changes
 * and close requests. Open starts the video subsystem and tries one kind of context after another
 * until one works. At the start of a frame OnFrameBegin drains the event queue through
 * HandleEvent, which feeds the pointer tracker, and then passes the tracker the current engine's
 * input. Mouse and touch positions are converted with the sizes RefreshSize last stored, so those
 * have to be up to date before events are read.
 */
#include "platform/Window.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/Engine.h"
#include "platform/GLContextInfo.h"
#include "platform/Log.h"
#include "platform/Screen.h"

namespace orvo {

// Holds the video subsystem as well as the window and context, so it may be created only after
// SDL_InitSubSystem has succeeded: its destructor shuts the subsystem down even if no window was
// made. The context goes before its window, and both before the subsystem.
struct Window::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Native() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

struct ContextKind {
    int profile, major, minor;
    const char* name;
};

// Desktop GL first (what Linux drivers do best), then ES (what phones have).
constexpr ContextKind kContextKinds[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
};

// Tries one kind of context. On failure it returns null, destroys what it made and leaves context
// null, so the caller can go on to the next kind. Each try needs a new window, because the GL
// attributes take effect when the window is created.
SDL_Window* CreateWindowWithContext(const WindowSettings& s, const ContextKind& kind, SDL_GLContext& context) {
    // The attributes are global to SDL, so values from an earlier try have to be cleared.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= s.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    SDL_Window* w = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                     s.height, flags);
    if (!w) return nullptr;
    context = SDL_GL_CreateContext(w);
    if (!context) {
        SDL_DestroyWindow(w);
        return nullptr;
    }
    // The version is asked for only after the context is current, since GL answers queries for the
    // current context. A context below 30 is given up like one that fails.
    if (SDL_GL_MakeCurrent(w, context) != 0 || GLContextInfo::version() < 30) {
        SDL_GL_DeleteContext(context);
        context = nullptr;
        SDL_DestroyWindow(w);
        return nullptr;
    }
    return w;
}

}  // namespace

// The driver hint has to be settled before SDL_InitSubSystem, which picks the driver. A visible
// window resets it, because a hidden window opened earlier in the same process may have left it at
// offscreen.
std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    // A hidden window must not need (or bother) a display.
    if (!settings.visible && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // A held button leaving the window must be seen as leaving.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // Touches arrive as finger events; the copies SDL makes as mouse events would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video device: ") + SDL_GetError();
        return nullptr;
    }
    if (settings.visible && !std::getenv("SDL_VIDEODRIVER")) {
        // Without a display SDL quietly falls back to drivers that show
        // nothing: a window nobody can see or close is no window.
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
            // Native does not exist yet, so this path has to shut the subsystem down itself.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            error = "no display to open a window on (SDL video driver \"" + driver + "\")";
            return nullptr;
        }
    }
    auto native = std::make_unique<Native>();
    const ContextKind* used = nullptr;
    std::string failures;
    // ORVO_GLES=1 tries the phone's API first, to check the ES path on a desktop.
    const char* gles = std::getenv("ORVO_GLES");
    bool esFirst = gles && std::string(gles) == "1";
    // A copy, because the constant table cannot be reversed in place. It also has to outlive the
    // loop: used points into it and is read for the description below.
    std::vector<ContextKind> kinds(std::begin(kContextKinds), std::end(kContextKinds));
    if (esFirst) std::reverse(kinds.begin(), kinds.end());
    for (const ContextKind& kind : kinds) {
        native->window = CreateWindowWithContext(settings, kind, native->context);
        if (native->window) {
            used = &kind;
            break;
        }
        // Collects the reason for each kind, joined by semicolons, so the final error tells why
        // both were refused.
        failures += std::string(failures.empty() ? "" : "; ") + kind.name + ": " + SDL_GetError();
    }
    if (!used) {
        error = "no GL context (" + failures + ")";
        return nullptr;  // Native's destructor shuts the video subsystem down
    }
    const bool wantVsync = settings.vsync && settings.visible;
    // True only if waiting was wanted, the call succeeded and SDL reports an interval of 1
    // afterwards, since a driver may not apply what it was asked. A hidden window asks for 0.
    const bool vsync = SDL_GL_SetSwapInterval(wantVsync ? 1 : 0) == 0 && wantVsync && SDL_GL_GetSwapInterval() == 1;

    std::unique_ptr<Window> w(new Window(std::move(native)));
    w->visible_ = settings.visible;
    w->vsync_ = vsync;
    w->gles_ = !GLContextInfo::isDesktopGL();
    w->glDescription_ = std::string(used->name) + " (" + GLContextInfo::versionText() + ", " +
                        GLContextInfo::rendererText() + ", SDL video " + w->videoDriver() + ")";
    // Sets the sizes before the first event arrives; until then they are 0 and Screen has nothing
    // from this window.
    w->RefreshSize();
    return w;
}

Window::Window(std::unique_ptr<Native> native) : native_(std::move(native)) {}

// Defined here because deleting Native needs its full type, which the header only declares.
Window::~Window() = default;

const char* Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "none";
}

void Window::RefreshSize() {
    SDL_GetWindowSize(native_->window, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(native_->window, &drawableWidth_, &drawableHeight_);
    if (drawableWidth_ < 1 || drawableHeight_ < 1) {
        // Some drivers report no drawable for a hidden window.
        drawableWidth_ = windowWidth_;
        drawableHeight_ = windowHeight_;
    }
    // A size below one pixel is not passed on, so Screen keeps the one it had.
    if (drawableWidth_ >= 1 && drawableHeight_ >= 1) Screen::SetSize(drawableWidth_, drawableHeight_);
}

void Window::OnFrameBegin() {
    PollEvents();
    // Events come first so that this frame already sees them. Without a current engine they are
    // still handled, but the pointer's frame does not begin.
    if (Engine* engine = Engine::Current()) pointer_.BeginFrame(engine->input());
}

void Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(&e);
}

void Window::HandleEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    auto mousePixels = [&](int x, int y) {
        return MouseToPixels(x, y, windowWidth_, windowHeight_, drawableWidth_, drawableHeight_);
    };
    auto fingerPixels = [&](float x, float y) { return FingerToPixels(x, y, drawableWidth_, drawableHeight_); };
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
                // SDL can send both events for one resize. Running RefreshSize twice does no harm,
                // as it only reads the sizes afresh.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: RefreshSize(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: pointer_.FocusLost(); break;
                case SDL_WINDOWEVENT_LEAVE: pointer_.MouseLeft(); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            // Esc quits like closing the window: the desktop's way out of a game without menus.
            if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) closeRequested_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL_TOUCH_MOUSEID marks mouse events made from touches. Dropping them here backs up
            // the hint set in Open, so a finger never also counts as a mouse button.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointer_.MouseDown(mousePixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointer_.MouseUp(mousePixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                // Positions start at 0, so in a window 720 points wide 719 is the last x inside
                // and 720 is already outside.
                bool outside = e.motion.x < 0 || e.motion.y < 0 || e.motion.x >= windowWidth_ || e.motion.y >= windowHeight_;
                if (outside) pointer_.MouseLeft();
                else pointer_.MouseMove(mousePixels(e.motion.x, e.motion.y));
            }
            break;
        case SDL_FINGERDOWN:
            pointer_.FingerDown(e.tfinger.fingerId, fingerPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            pointer_.FingerUp(e.tfinger.fingerId, fingerPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            pointer_.FingerMove(e.tfinger.fingerId, fingerPixels(e.tfinger.x, e.tfinger.y));
            break;
        default:
            break;
    }
}

// The press takes effect when events are next polled, by the same path as a real one. The braces
// zero the event, so repeat is 0, which HandleEvent requires before Esc closes the window.
void Window::PostKeyPressForTesting(Key key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    switch (key) {
        case Key::Escape:
            e.key.keysym.sym = SDLK_ESCAPE;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            break;
    }
    SDL_PushEvent(&e);
}

Vector2 Window::MouseToPixels(int x, int y, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // High-DPI screens have more drawable pixels than window points.
    float sx = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
    float sy = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
    // The last row is windowHeight - 1, and it becomes 0. With a window of 720 × 1280 and a
    // drawable of 1440 × 2560, the mouse at (10, 0) gives (20, 2558).
    return {static_cast<float>(x) * sx, static_cast<float>(windowHeight - 1 - y) * sy};
}

Vector2 Window::FingerToPixels(float x, float y, int drawableWidth, int drawableHeight) {
    // Touches are fractions, not rows, so nothing is subtracted: on 1440 × 2560, (0.25, 0.25)
    // gives (360, 1920), and y = 0 gives the full height of 2560.
    return {x * static_cast<float>(drawableWidth), (1.0f - y) * static_cast<float>(drawableHeight)};
}

void Window::Present() {
    // A hidden window skips the swap, so nothing here waits on a display.
    if (!visible_) return;
    // Without vsync the swap is not timed and presentWait_ stays at 0.
    if (!vsync_) {
        SDL_GL_SwapWindow(native_->window);
        return;
    }
    const Uint64 before = SDL_GetPerformanceCounter();
    SDL_GL_SwapWindow(native_->window);
    // Ticks divided by ticks per second: 16000 ticks at 1000000 a second are 0.016 seconds.
    presentWait_ = static_cast<double>(SDL_GetPerformanceCounter() - before) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(native_->window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    // SDL gives 0 for a rate it does not know, so that case and a failed query look the same to
    // the caller.
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

}  // namespace orvo
