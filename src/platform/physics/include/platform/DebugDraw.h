#pragma once
// Debug lines of the current frame for development builds: world-space
// segments (drawn with the scene camera) and screen-space segments in
// pixels (origin bottom left, like touches), drawn over everything. Lines
// live for one frame: they are drawn after LateUpdate and dropped at the
// frame's end, so code adds them again every frame it wants them.
//
// The facility exists only when a debug switch was asked for; game code
// asks Active(switch) and skips its drawing on null, so a run without
// switches pays one look-up. Collecting needs no GL: a headless run
// collects and simply never draws.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/DebugSwitches.h"
#include "platform/EngineSystem.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace orvo {

class DebugDraw : public EngineSystem {
public:
    struct Line {
        Vector3 a, b;
        Color color;
    };
    struct ScreenLine {
        Vector2 a, b;
        Color color;
    };
    // How long a path remembers its points, in game seconds.
    static constexpr float kPathSeconds = 2.0f;

    // The current engine's debug drawing when `s` is on, else null.
    static DebugDraw* Active(DebugSwitch s);
    // The current engine's debug drawing, created when missing, with these
    // switches (replacing the ones it had).
    static DebugDraw* Install(const DebugSwitches& switches);

    DebugSwitches& switches() { return switches_; }
    const DebugSwitches& switches() const { return switches_; }

    void AddLine(const Vector3& a, const Vector3& b, const Color& color);
    void AddScreenLine(const Vector2& a, const Vector2& b, const Color& color);
    // Appends a point to the path named `name` (kept across frames, points
    // older than kPathSeconds fall off); each frame the path is drawn as a
    // polyline, from the oldest point in faded colour to the newest.
    void AddPathPoint(const std::string& name, const Vector3& point, const Color& color);

    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<ScreenLine>& screenLines() const { return screenLines_; }
    // Drops this frame's lines (paths are kept).
    void Clear();

    // The swipe start follows the frame's touch.
    void OnInputSampled() override;
    // Adds the switches' own lines (collider outlines, paths, the swipe)
    // before the renderer draws.
    void OnRender() override;
    void OnFrameEnd() override { Clear(); }
    int order() const override { return 90; }

private:
    struct PathPoint {
        Vector3 position;
        double time;
    };
    struct Path {
        std::deque<PathPoint> points;
        Color color;
    };
    void AddPaths();
    void AddSwipe();

    DebugSwitches switches_;
    std::vector<Line> lines_;
    std::vector<ScreenLine> screenLines_;
    std::map<std::string, Path> paths_;
    bool fingerDown_ = false;
    Vector2 swipeStart_;
};

}  // namespace orvo
