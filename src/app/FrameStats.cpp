/*
 * Collects the work time of each frame and the end time of the latest, and derives quantiles and
 * the frame rate from them when asked.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>

void FrameStats::AddFrame(double workSeconds, double endSeconds) {
    work_.push_back(workSeconds);
    endSeconds_ = endSeconds;
}

double FrameStats::WorkQuantileMs(double fraction) const {
    if (work_.empty()) return 0.0;
    std::vector<double> sorted = work_;
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    // Nearest rank: the smallest value with at least `fraction` of the frames at or below it.
    size_t rank = static_cast<size_t>(std::ceil(clamped * static_cast<double>(sorted.size())));
    // Ten frames and 0.95 give rank ceil(9.5) = 10, so index 9; a fraction of 0 gives rank 0 and
    // takes index 0.
    size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(index), sorted.end());
    return sorted[index] * 1000.0;
}

double FrameStats::framesPerSecond() const {
    if (work_.empty() || endSeconds_ <= 0) return 0.0;
    return static_cast<double>(work_.size()) / endSeconds_;
}
