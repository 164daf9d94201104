#pragma once
// The one seam between the engine and the host it runs on. Everything that
// touches the machine goes through it: the window with its GL context and
// its input events, the sound device, haptics, the locale, opening web
// addresses, the data folder and durable writes, HTTP, threads and the frame
// loop. The engine calls Backend::Current(); SDL and OpenAL are included by
// the desktop backend only, GL by the render room that backends draw with.
//
// One implementation is chosen at build time (CMake ORVO_BACKEND):
//   headless  no window, no GL, no sound card: a silent sound device, no
//             rumble, addresses only logged; files, HTTP, threads and the
//             frame loop are real (src/platform/headless)
//   desktop   the headless host plus an SDL2 window with a GL context and
//             the GL renderer, OpenAL sound (device, loopback, silent), SDL
//             rumble, locale and browser (src/platform/desktop); --headless
//             still runs it without a window at run time
//   web       (emscripten, make web) a WebGL 2 canvas, touches from the
//             page, browser storage synced after each committed write, one
//             frame per animation frame, no threads (src/platform/web)
// What a backend cannot do it answers with "not available" (a null and an
// error text); the game carries on.
//
// Every call is made on the main thread unless its comment says otherwise.
#include <cctype>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/StopToken.h"

namespace orvo {

class HostWindow;
class SoundDevice;

struct HostWindowSettings {
    int width = 720;  // in window points; the drawable may have more pixels
    int height = 1280;
    std::string title = "Orvo Football";
    bool visible = true;  // false: an offscreen surface for screenshots
    bool vsync = true;
    // Pictures with a see-through background (the shop's ball pictures): the
    // cameras clear with their background's alpha and read-backs keep it.
    bool keepAlpha = false;
};

// How the sound device runs (see AudioSystem).
enum class SoundMode {
    Device,    // the host's sound output
    Loopback,  // no output; the mix is rendered on request, deterministically
    Silent,    // no device at all
};

struct HttpRequest {
    std::string origin;  // "http://host:port" or "https://host"
    std::string target;  // the path with its query, already encoded
    std::map<std::string, std::string> headers;
    bool basicAuth = false;  // sends user and password
    std::string user, password;
    // The whole request, whatever the server does (a server that trickles a
    // byte a second is cut off here, not only one that stops answering).
    double timeoutSeconds = 5;
    // Making the connection cannot be cut off from outside on every host, so
    // it has a shorter limit of its own: the longest a stop waits for.
    double connectSeconds = 3;
    size_t maximumBodyBytes = 1 << 20;  // a longer answer fails the request
    // A stop requested here ends the request at once (the game is closing).
    StopToken stop;
};

struct HttpResponse {
    std::string error;  // why no whole answer arrived; "" when one did
    int status = 0;
    std::map<std::string, std::string> headers;
    std::string body;

    // A header's value by its name in any case; "" when it was not sent.
    std::string header(const std::string& name) const {
        for (const auto& [key, value] : headers) {
            if (key.size() != name.size()) continue;
            bool same = true;
            for (size_t i = 0; i < key.size() && same; ++i)
                same = std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
            if (same) return value;
        }
        return "";
    }
};

class Backend {
public:
    virtual ~Backend() = default;

    // The backend of this process: the one the build was made with, unless
    // Install put another in place.
    static Backend& Current();
    // For tests and tools: `backend` serves from now on; null returns to the
    // build's own. Not while a window or sound device of the old one is open.
    static void Install(std::unique_ptr<Backend> backend);

    // "headless", "desktop", "web".
    virtual const char* name() const = 0;

    // --- Window, GL context, presentation and input events ---
    // A window whose GL context is current (settings.visible false: a hidden
    // or offscreen one). Added to the engine as a system, it reads the host's
    // events at the start of every frame and feeds the engine's input. Null
    // with `error` set when this host has none.
    virtual std::unique_ptr<HostWindow> OpenWindow(const HostWindowSettings& settings, std::string& error) = 0;
    // A display the player can see is up (a browser can be opened on it).
    virtual bool displayUp() const = 0;

    // --- Sound ---
    // The device for `mode` (Loopback mixes stereo 16-bit at `loopbackRate`
    // frames per second). Null with `failure` set when it cannot be opened;
    // the engine then runs silent. Silent always gives null and no failure.
    virtual std::unique_ptr<SoundDevice> OpenSoundDevice(SoundMode mode, int loopbackRate, std::string& failure) = 0;

    // --- Haptics ---
    // Opens the rumble motor. False with `why` set when there is none; pulses
    // are then dropped. Safe to call again.
    virtual bool PrepareHaptics(std::string& why) = 0;
    virtual void ReleaseHaptics() = 0;
    // strength 0..1. Only after PrepareHaptics returned true.
    virtual void Rumble(float strength, unsigned milliseconds) = 0;

    // --- Locale and web addresses ---
    // The first preferred locale of the user as ISO codes ("zh", "TW");
    // false when the host does not say (the environment is asked next).
    virtual bool PreferredLocale(std::string& language, std::string& country) = 0;
    // Opens an address the caller has checked (http or https only) in the
    // system browser. False with `error` set when it could not.
    virtual bool OpenURL(const std::string& url, std::string& error) = 0;

    // --- Data folder ---
    // Where the player's saved data lives unless --data-dir says otherwise.
    virtual std::string DefaultDataPath() const = 0;
    // After a committed write to `file` in the data folder: the write must
    // survive the end of the program (or the page). The file system already
    // gives that on the desktop; a browser cannot wait for its storage and
    // starts a sync within a fraction of a second (the page also syncs when
    // it is hidden or left).
    virtual void MakeDurable(const std::string& file) = 0;

    // --- HTTP ---
    // A GET that waits for the answer (or its timeout or stop); redirects
    // are not followed and https certificates are checked. Any thread.
    virtual HttpResponse Get(const HttpRequest& request) = 0;
    // The same GET, its answer given to `done`: on the calling thread before
    // returning where Get waits (desktop, headless), later on the main
    // thread where nothing may wait (a browser's fetch). Any thread.
    virtual void GetAsync(const HttpRequest& request, std::function<void(const HttpResponse&)> done) {
        done(Get(request));
    }

    // --- Threads ---
    // Starts `work` off the main thread; the caller joins the thread it gets.
    // A host without threads runs `work` later on the main thread, between
    // frames, and gives back a thread that is not joinable. Any thread.
    virtual std::thread StartThread(std::function<void()> work) = 0;
    // False on a host whose StartThread queues the work for the main thread.
    virtual bool hasThreads() const { return true; }
    // Such a host runs the oldest queued work now (a task waited for is done
    // that way) and returns true; false when none is queued (logged).
    virtual bool RunQueuedWork() { return false; }

    // --- The frame loop ---
    // Calls `frame` until it returns false. The desktop and headless hosts
    // loop and then return; a browser calls `frame` once per animation frame
    // and never returns to the caller, so what must follow the last frame
    // belongs in it.
    virtual void RunFrames(const std::function<bool()>& frame) = 0;
    // True where the host gives the frames their pace (a browser's animation
    // frames): the launcher then does not wait between frames.
    virtual bool pacesFrames() const { return false; }
    // True once after the host paused the frames (a hidden page): the time
    // in between is not game time.
    virtual bool TakeFramesResumed() { return false; }
};

// Made by the one backend the build links (its BuildBackend.cpp); called
// once, on the first Backend::Current().
std::unique_ptr<Backend> CreateBuildBackend();

}  // namespace orvo
