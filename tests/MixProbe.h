#pragma once
// Measurements of a rendered mix (interleaved stereo 16-bit), for checking
// that a sound is heard, how loud and at what pitch.
#include <cmath>
#include <cstdint>
#include <vector>

namespace mixprobe {

// One channel (0 left, 1 right) of frames [from, to) as -1..1.
inline std::vector<float> Channel(const std::vector<int16_t>& stereo, int channel, size_t from = 0, size_t to = SIZE_MAX) {
    std::vector<float> out;
    size_t frames = stereo.size() / 2;
    if (to > frames) to = frames;
    for (size_t i = from; i < to; ++i) out.push_back(stereo[2 * i + channel] / 32768.0f);
    return out;
}

inline float Rms(const std::vector<float>& x) {
    if (x.empty()) return 0.0f;
    double sum = 0;
    for (float v : x) sum += double(v) * v;
    return static_cast<float>(std::sqrt(sum / x.size()));
}

inline float Peak(const std::vector<float>& x) {
    float p = 0;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

// The frequency of a pure tone from its rising zero crossings: the time
// from the first to the last, over the number of whole periods between.
inline double ToneFrequency(const std::vector<float>& x, int sampleRate) {
    double first = -1, last = -1;
    int periods = -1;
    for (size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            double at = (i - 1) + x[i - 1] / (x[i - 1] - x[i]);  // linear interpolation
            if (first < 0) first = at;
            last = at;
            ++periods;
        }
    }
    if (periods <= 0) return 0;
    return periods * sampleRate / (last - first);
}

// Root mean square of the loudest window of `window` frames.
inline float LoudestWindowRms(const std::vector<float>& x, size_t window) {
    float best = 0;
    for (size_t start = 0; start + window <= x.size(); start += window / 4)
        best = std::max(best, Rms(std::vector<float>(x.begin() + start, x.begin() + start + window)));
    return best;
}

}  // namespace mixprobe
