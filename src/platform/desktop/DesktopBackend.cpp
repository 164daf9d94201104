/*
 * Connects the host to SDL and OpenAL: windows and sound devices come from their own classes,
 * while haptics, locale and URLs are SDL calls made here. Rumble has an effect only between a
 * successful PrepareHaptics and ReleaseHaptics, which share one device handle.
 */
#include "platform/DesktopBackend.h"

#include <cstring>

#include <SDL.h>

#include "platform/DesktopWindow.h"
#include "platform/OpenALSoundDevice.h"

namespace orvo {

namespace {
// A device that opens but cannot rumble is closed before the next is tried; the caller has to
// close the one returned.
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

DesktopBackend::~DesktopBackend() = default;

std::unique_ptr<HostWindow> DesktopBackend::OpenWindow(const HostWindowSettings& settings, std::string& error) {
    return DesktopWindow::Open(settings, error);
}

bool DesktopBackend::displayUp() const {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    // These two SDL drivers put nothing on a screen, so video running on them does not count as a
    // display.
    return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

std::unique_ptr<SoundDevice> DesktopBackend::OpenSoundDevice(SoundMode mode, int loopbackRate, std::string& failure) {
    return OpenALSoundDevice::Open(mode, loopbackRate, failure);
}

bool DesktopBackend::PrepareHaptics(std::string& why) {
    if (rumble_) return true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        why = SDL_GetError();
        return false;
    }
    rumble_ = OpenFirstRumble();
    return rumble_ != nullptr;
}

void DesktopBackend::ReleaseHaptics() {
    // The device is closed before its subsystem shuts down, and the cleared handle lets
    // PrepareHaptics open one again.
    if (rumble_) SDL_HapticClose(static_cast<SDL_Haptic*>(rumble_));
    rumble_ = nullptr;
    if (SDL_WasInit(SDL_INIT_HAPTIC)) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void DesktopBackend::Rumble(float strength, unsigned milliseconds) {
    if (rumble_) SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(rumble_), strength, milliseconds);
}

bool DesktopBackend::PreferredLocale(std::string& language, std::string& country) {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return false;
    bool found = locales[0].language && locales[0].language[0] != '\0';
    if (found) {
        language = locales[0].language;
        country = locales[0].country ? locales[0].country : "";
    }
    // The strings live in the list's own memory, so they are copied out before this frees it.
    SDL_free(locales);
    return found;
}

bool DesktopBackend::OpenURL(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace orvo

