#include "platform/web/WebFrameLoop.h"

#include <memory>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/Log.h"
#include "platform/web/WebStorage.h"

namespace orvo {

namespace {
constexpr double kFixedFrame = 1.0 / 60.0;

struct LoopState {
    std::function<bool(float)> frame;
    std::function<void()> finished;
    bool fixed = false;
    double last = 0;  // ms, performance.now()
    bool paused = false;
    bool over = false;
    long frames = 0;
    WebStorage storage;
};

// The page hides its loading screen at the first frame and counts frames
// for its figures.
EM_JS(void, orvo_web_frame_done, (int count), {
    Module['orvoFrames'] = count;
    if (count === 1 && Module['onFirstFrame']) Module['onFirstFrame']();
});

LoopState* g_loop = nullptr;

void OneFrame() {
    LoopState& s = *g_loop;
    if (s.over || s.paused) return;
    const double now = emscripten_get_now();
    double seconds = kFixedFrame;
    if (!s.fixed && s.last > 0) seconds = (now - s.last) / 1000.0;
    s.last = now;
    bool goOn = s.frame(static_cast<float>(seconds));
    orvo_web_frame_done(static_cast<int>(++s.frames));
    s.storage.Poll(now / 1000.0);
    if (goOn) return;
    s.over = true;
    emscripten_cancel_main_loop();
    WebStorage::SyncNow();
    if (s.finished) s.finished();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    LoopState& s = *g_loop;
    if (s.over) return EM_FALSE;
    if (e->hidden) {
        if (!s.paused) {
            s.paused = true;
            emscripten_pause_main_loop();
            Log::Info("Page hidden: frames paused");
        }
        WebStorage::SyncNow();
    } else if (s.paused) {
        s.paused = false;
        // Measured from now: the hidden time is not game time.
        s.last = emscripten_get_now();
        emscripten_resume_main_loop();
        Log::Info("Page shown: frames resumed");
    }
    return EM_FALSE;
}

EM_JS(void, orvo_web_sync_on_pagehide, (), {
    // pagehide also fires where visibilitychange does not (a closed tab on
    // some browsers, the back-forward cache).
    window.addEventListener('pagehide', function() {
        if (Module['orvoSyncStorage']) Module['orvoSyncStorage']();
    });
});
}  // namespace

void WebFrameLoop::Start(std::function<bool(float)> frame, std::function<void()> finished, bool fixedFrameTime) {
    g_loop = new LoopState();  // lives as long as the page
    g_loop->frame = std::move(frame);
    g_loop->finished = std::move(finished);
    g_loop->fixed = fixedFrameTime;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    orvo_web_sync_on_pagehide();
    // 0 frames per second: the browser's animation frames.
    emscripten_set_main_loop(OneFrame, 0, 0);
}

}  // namespace orvo
