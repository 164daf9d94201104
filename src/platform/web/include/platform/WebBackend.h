#pragma once
// The browser host (ORVO_BACKEND=web, built with emscripten): a WebGL 2
// canvas through SDL's emscripten video (the desktop's SDL window and GL
// renderer, on OpenGL ES 3.0), touches from the page, OpenAL on Web Audio,
// navigator.vibrate, the browser's languages, new tabs for web addresses,
// the data folder on IndexedDB, and one engine frame per animation frame.
//
// There are no threads: a page that may be put on any static host has no
// cross-origin isolation, so work "off the main thread" is queued and runs
// on the main thread between two frames (or at once when a task is waited
// for). For the same reason a GET cannot wait for its answer here.
#include <deque>
#include <functional>

#include "platform/Backend.h"

namespace orvo {

class WebBackend : public Backend {
public:
    // The folder web/pre.js mounts on IndexedDB and fills before main().
    static constexpr const char* kDataFolder = "/data";
    // A committed write starts its sync at most this long after it.
    static constexpr int kSyncDelayMilliseconds = 100;

    WebBackend() = default;
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    const char* name() const override { return "web"; }

    std::unique_ptr<HostWindow> OpenWindow(const HostWindowSettings& settings, std::string& error) override;
    bool displayUp() const override;
    std::unique_ptr<SoundDevice> OpenSoundDevice(SoundMode mode, int loopbackRate, std::string& failure) override;

    bool PrepareHaptics(std::string& why) override;
    void ReleaseHaptics() override;
    void Rumble(float strength, unsigned milliseconds) override;

    bool PreferredLocale(std::string& language, std::string& country) override;
    // In a new tab, with no way back to this page (noopener).
    bool OpenURL(const std::string& url, std::string& error) override;

    std::string DefaultDataPath() const override { return kDataFolder; }
    // Schedules a sync of the data folder to IndexedDB (writes within one
    // sync's time are gathered into it).
    void MakeDurable(const std::string& file) override;
    // The data folder was read from IndexedDB before start (false: the
    // browser refused its storage; progress lasts for this visit only).
    static bool storageLoaded();
    static void SyncStorageNow();

    // No waiting in a page: a GET answers with an error; GetAsync uses the
    // browser's fetch (no redirects followed, the timeout as an abort; a
    // refused cross-origin request is a failed fetch, as the browser gives
    // no more than that).
    HttpResponse Get(const HttpRequest& request) override;
    void GetAsync(const HttpRequest& request, std::function<void(const HttpResponse&)> done) override;

    std::thread StartThread(std::function<void()> work) override;
    bool hasThreads() const override { return false; }
    bool RunQueuedWork() override;

    // requestAnimationFrame, paused while the page is hidden; never returns.
    void RunFrames(const std::function<bool()>& frame) override;
    bool pacesFrames() const override { return true; }
    bool TakeFramesResumed() override;
    // Called once after the last frame (the page stays; its log shows what
    // this says).
    void SetRunOver(std::function<void()> done) { runOver_ = std::move(done); }

private:
    std::deque<std::function<void()>> queued_;
    bool haptics_ = false;
    bool resumed_ = false;
    std::function<void()> runOver_;
    friend struct WebBackendAccess;
};

}  // namespace orvo
