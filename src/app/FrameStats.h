#pragma once
// Figures of a windowed run's frames for --summary: the work of each frame
// (from its start to the end of its drawing, without the time spent
// waiting for the display or the frame cap) and the frames shown a second.
#include <vector>

class FrameStats {
public:
    // One frame shown: `workSeconds` of work, `endSeconds` since the run's start.
    void AddFrame(double workSeconds, double endSeconds);

    long frames() const { return static_cast<long>(work_.size()); }
    // The `fraction` (0..1) quantile of the frames' work in milliseconds,
    // nearest rank; 0 without frames.
    double WorkQuantileMs(double fraction) const;
    // Frames shown divided by the time from the run's start to the end of the last frame.
    double framesPerSecond() const;

private:
    std::vector<double> work_;
    double endSeconds_ = 0;
};
