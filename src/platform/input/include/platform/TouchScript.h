#pragma once
// Scripted touches for headless runs, tests and replays. A script is text:
//
//   # comment                  (blank lines are ignored too)
//   <frame> down <x> <y>       finger down at screen pixels (origin bottom left, y up)
//   <frame> move <x> <y>       finger (still down) moves
//   <frame> up <x> <y>         finger lifts there
//   <frame> tap <path>         press on that frame, release on the next, at the
//                              centre of the UI object at <path> below the canvas root
//
// Frames count from 0 at start-up: script frame k is applied at the start of
// the (k+1)-th call of Engine::Frame, the one during which Time::frameCount()
// reads k+1. Frames strictly increase (one line per frame, since a frame
// samples the finger once), the finger must be down for move and up and
// lifted for down and tap, and nothing may share the release frame of a tap.
//
// The whole file is parsed before the run starts; a malformed line is an
// error with its line number. A tap whose path names no active object stops
// the run: the launcher checks failed() after each frame.
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Vector2.h"

namespace orvo {

class Engine;
class RectTransform;

class TouchScript : public EngineSystem {
public:
    enum class Verb { Down, Move, Up, Tap };
    struct Line {
        int lineNumber = 0;
        long frame = 0;
        Verb verb = Verb::Down;
        Vector2 position;
        std::string path;  // tap only
    };

    // Parses the text; false with error() = "<source>:<line>: <reason>".
    bool Parse(const std::string& text, const std::string& sourceName = "script");
    // Reads and parses a file (an unreadable or larger file is an error too).
    bool LoadFile(const std::string& path);
    // An hour of touches on every frame is about 4 MB.
    static constexpr size_t kMaximumFileBytes = 64u << 20;

    // The scene path of the canvas below which tap paths are looked up, for
    // example "GlobalCanvasGroup/GlobalCanvas".
    void set_canvasRoot(const std::string& scenePath) { canvasRoot_ = scenePath; }
    const std::string& canvasRoot() const { return canvasRoot_; }

    void OnFrameBegin() override;
    int order() const override { return -100; }

    // The run must stop: a tap named no active object (or an earlier parse
    // error). error() says why, with the line number.
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    // Every line has been played.
    bool finished() const { return next_ >= lines_.size() && !pendingRelease_; }
    const std::vector<Line>& lines() const { return lines_; }
    // Frames played so far (the next frame index).
    long frame() const { return frame_; }

    // Centre of a UI rectangle in screen pixels through the camera of the
    // canvas it lies on (straight pixels for an overlay canvas).
    static Vector2 ScreenCentre(const RectTransform* rect);

private:
    bool ParseLine(const std::string& raw, int lineNumber, const std::string& sourceName);
    void Apply(const Line& line);
    void Fail(const Line& line, const std::string& reason);
    bool ParseError(int lineNumber, const std::string& reason);

    std::vector<Line> lines_;
    size_t next_ = 0;
    long frame_ = 0;
    std::string canvasRoot_ = "GlobalCanvasGroup/GlobalCanvas";
    bool pendingRelease_ = false;
    long releaseFrame_ = 0;
    Vector2 releaseAt_;
    Vector2 position_;
    bool failed_ = false;
    std::string error_;
    std::string sourceName_ = "script";
};

}  // namespace orvo
