#pragma once
// The browser's frame loop: one call per animation frame
// (requestAnimationFrame through emscripten_set_main_loop), with the real
// time since the previous frame, or a fixed 1/60 s when asked (a scripted
// run that must replay as it does headless).
//
// While the page is hidden the loop is paused; the first frame after it
// shows again gets a normal frame time, not the time spent hidden, so game
// time does not jump. The page's data folder is written back on hiding and
// leaving, and followed every frame (WebStorage).
#include <functional>

namespace orvo {

class WebFrameLoop {
public:
    // Plays `frame(seconds)` once per animation frame until it returns
    // false, then calls `finished()` once. Returns at once: the browser owns
    // the loop.
    static void Start(std::function<bool(float)> frame, std::function<void()> finished, bool fixedFrameTime);
};

}  // namespace orvo
