#pragma once
// How long a windowed frame must last at least. By default the display sets
// the pace: with vsync the swap waits for the display and the pacer adds
// nothing; without it (or when a swap interval was accepted but frames come
// far faster than the display shows them, as on some software drivers) the
// display's refresh rate is the cap. `--fps-cap N` measures: no vsync, at
// most N frames a second, 0 for none.
class FramePacer {
public:
    static constexpr int kFollowDisplay = -1;
    // When the display does not say its refresh rate.
    static constexpr int kDefaultRefreshHz = 60;
    // Frames in a row much shorter than the display's period before the
    // swap is taken as not waiting for the display.
    static constexpr int kUnpacedFramesToDistrust = 30;

    // `fpsCap`: kFollowDisplay, 0 (none) or the most frames a second.
    // `vsync`: the swap waits for the display. `refreshHz`: 0 when unknown.
    FramePacer(int fpsCap, bool vsync, int refreshHz);

    // The shortest time between the starts of two frames, in seconds (0: no wait).
    double shortestFrame() const;
    // The time between the starts of the last two frames, to find a vsync
    // that does not pace. True when that changed the pace (once).
    bool NoteFrame(double seconds);

    bool swapPaces() const { return swapPaces_; }
    int refreshHz() const { return refreshHz_; }

private:
    int fpsCap_;
    bool swapPaces_;
    int refreshHz_;
    int unpacedInARow_ = 0;
};
