/*
 * Turns the cap, the swap and the refresh rate into a least frame length, and stops relying on the
 * swap once frames come too fast.
 */
#include "app/FramePacer.h"

FramePacer::FramePacer(int fpsCap, bool vsync, int refreshHz)
    : fpsCap_(fpsCap),
      swapPaces_(fpsCap == kFollowDisplay && vsync),
      refreshHz_(refreshHz > 0 ? refreshHz : kDefaultRefreshHz) {}

double FramePacer::shortestFrame() const {
    if (fpsCap_ > 0) return 1.0 / fpsCap_;
    if (fpsCap_ == 0 || swapPaces_) return 0.0;
    return 1.0 / refreshHz_;
}

bool FramePacer::NoteFrame(double seconds) {
    if (!swapPaces_) return false;
    // Half the display's period: a swap that waits never gets near that.
    if (seconds >= 0.5 / refreshHz_) {
        unpacedInARow_ = 0;
        return false;
    }
    // At 60 Hz, 30 frames in a row under 8.3 ms bring in the 1/60 s cap.
    if (++unpacedInARow_ < kUnpacedFramesToDistrust) return false;
    swapPaces_ = false;
    return true;
}
