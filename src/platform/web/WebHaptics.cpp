// Haptics in a browser: navigator.vibrate where the browser has it (most
// Android browsers; not iOS Safari, where pulses only count).
#include "platform/Haptics.h"

#include <emscripten.h>

#include "platform/Log.h"

namespace orvo {

namespace {
struct HapticsState {
    bool prepared = false;
    bool device = false;
    int pulses = 0;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

EM_JS(int, orvo_web_can_vibrate, (), {
    return (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') ? 1 : 0;
});

// A vibration the browser refuses (no user gesture yet, a setting) is not
// an error for the game: it returns false and we go on.
EM_JS(void, orvo_web_vibrate, (int milliseconds), {
    try { navigator.vibrate(milliseconds); } catch (e) {}
});
}  // namespace

void Haptics::Prepare() {
    HapticsState& s = State();
    if (s.prepared) return;
    s.prepared = true;
    s.device = orvo_web_can_vibrate() != 0;
    if (!s.device) Log::Info("Haptics unavailable: this browser has no navigator.vibrate");
}

void Haptics::Release() {
    HapticsState& s = State();
    if (s.prepared && s.device) orvo_web_vibrate(0);
    s.prepared = false;
    s.device = false;
}

// The browser takes only a length; the strength of the desktop's pulses
// becomes their length.
void Haptics::Selection() { Pulse(0.35f, 25); }

void Haptics::DefaultVibration() { Pulse(1.0f, 400); }

void Haptics::Pulse(float strength, unsigned milliseconds) {
    Prepare();
    HapticsState& s = State();
    ++s.pulses;
    if (s.device && strength > 0) orvo_web_vibrate(static_cast<int>(milliseconds));
}

bool Haptics::hasDevice() { return State().device; }

int Haptics::pulseCount() { return State().pulses; }

void Haptics::ResetCountForTesting() { State().pulses = 0; }

}  // namespace orvo
