/*
 * Turns pointer states into one touch with a phase. SetPointer and CancelPointer only record;
 * Sample, run once a frame, compares the pointer with the previous sample, so of several moves
 * between samples the last one counts.
 */
#include "platform/InputState.h"

namespace orvo {

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

void InputState::SetPointer(bool down, const Vector2& position) {
    down_ = down;
    position_ = position;
}

void InputState::CancelPointer() {
    // A press cancelled before any sample leaves no trace: Sample drops the request and finds the
    // pointer up both times.
    if (down_ || wasDown_) cancelRequested_ = true;
    down_ = false;
}

void InputState::Sample() {
    if (cancelRequested_) {
        cancelRequested_ = false;
        if (wasDown_) {
            current_ = Touch{0, TouchPhase::Canceled, lastPosition_, Vector2::zero()};
            wasDown_ = false;
            // A new press made after the cancel waits for the next sample, which reports it as
            // Began.
            return;
        }
    }
    if (down_ && !wasDown_) {
        current_ = Touch{0, TouchPhase::Began, position_, Vector2::zero()};
    } else if (down_ && wasDown_) {
        Vector2 delta = position_ - lastPosition_;
        bool moved = delta.x != 0 || delta.y != 0;
        current_ = Touch{0, moved ? TouchPhase::Moved : TouchPhase::Stationary, position_, delta};
    } else if (!down_ && wasDown_) {
        current_ = Touch{0, TouchPhase::Ended, position_, position_ - lastPosition_};
    } else {
        current_.reset();
    }
    wasDown_ = down_;
    lastPosition_ = position_;
}

}  // namespace orvo
