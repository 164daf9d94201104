#include "platform/Haptics.h"

#include <string>

#include <SDL.h>

#include "platform/Log.h"

namespace orvo {

namespace {
struct HapticsState {
    bool prepared = false;  // the subsystem was started by us
    SDL_Haptic* device = nullptr;
    int pulses = 0;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

SDL_Haptic* OpenFirstRumble() {
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) return h;
        SDL_HapticClose(h);
    }
    return nullptr;
}
}  // namespace

void Haptics::Prepare() {
    HapticsState& s = State();
    if (s.prepared) return;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        // Nothing to vibrate with; pulses stay no-ops and we do not retry.
        Log::Info(std::string("Haptics unavailable: ") + SDL_GetError());
        s.prepared = true;
        return;
    }
    s.prepared = true;
    s.device = OpenFirstRumble();
}

void Haptics::Release() {
    HapticsState& s = State();
    if (!s.prepared) return;
    if (s.device) SDL_HapticClose(s.device);
    s.device = nullptr;
    if (SDL_WasInit(SDL_INIT_HAPTIC)) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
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
    if (s.device) SDL_HapticRumblePlay(s.device, strength, milliseconds);
}

bool Haptics::hasDevice() { return State().device != nullptr; }

int Haptics::pulseCount() { return State().pulses; }

void Haptics::ResetCountForTesting() { State().pulses = 0; }

}  // namespace orvo
