#include "platform/Haptics.h"

#include <string>

#include "platform/Backend.h"
#include "platform/GlobalState.h"
#include "platform/Log.h"

namespace orvo {

namespace {
struct HapticsState {
    bool prepared = false;  // the host's rumble was asked for
    bool device = false;
    int pulses = 0;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}
// The device stays open (it is the host's); the count of pulses starts again.
GlobalState::Registration resetHaptics("Haptics pulse count", [] { State().pulses = 0; });
}  // namespace

void Haptics::Prepare() {
    HapticsState& s = State();
    if (s.prepared) return;
    // Without a rumble motor pulses stay no-ops and we do not retry.
    std::string why;
    s.prepared = true;
    s.device = Backend::Current().PrepareHaptics(why);
    if (!why.empty()) Log::Info("Haptics unavailable: {}", why);
}

void Haptics::Release() {
    HapticsState& s = State();
    if (!s.prepared) return;
    Backend::Current().ReleaseHaptics();
    s.device = false;
    s.prepared = false;
}

// Strengths and lengths of a phone's light selection tick and its default
// buzz, as near as a rumble motor gets.
void Haptics::Selection() { Pulse(0.35f, 25); }

void Haptics::DefaultVibration() { Pulse(1.0f, 400); }

void Haptics::Pulse(float strength, unsigned milliseconds) {
    Prepare();
    HapticsState& s = State();
    ++s.pulses;
    if (s.device) Backend::Current().Rumble(strength, milliseconds);
}

bool Haptics::hasDevice() { return State().device; }

int Haptics::pulseCount() { return State().pulses; }

void Haptics::ResetCountForTesting() { State().pulses = 0; }

}  // namespace orvo
