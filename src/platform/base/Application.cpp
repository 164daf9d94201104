#include "platform/Application.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/Backend.h"
#include "platform/Log.h"

namespace orvo {
namespace {

struct ApplicationState {
    std::optional<bool> developmentOverride;
    std::string lastOpenedURL;
    std::optional<std::string> dataPath;
};

ApplicationState& State() {
    static ApplicationState state;
    return state;
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// The browser gets only web addresses: a "file:" or custom-scheme address
// would let whoever supplies the text start other handlers on the device.
bool IsWebAddress(const std::string& url) {
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

}  // namespace

bool Application::isDevelopmentBuild() {
    if (State().developmentOverride) return *State().developmentOverride;
    return ORVO_DEVELOPMENT_BUILD != 0;
}

void Application::SetDevelopmentBuildOverride(std::optional<bool> value) { State().developmentOverride = value; }

void Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("OpenURL refused \"" + url + "\": only http and https addresses are opened");
        return;
    }
    State().lastOpenedURL = url;
    Log::Info("OpenURL: " + url);
    Backend& host = Backend::Current();
    if (!host.displayUp()) return;
    std::string error;
    if (!host.OpenURL(url, error)) Log::Warning("OpenURL failed: " + error);
}

std::string Application::lastOpenedURL() { return State().lastOpenedURL; }

std::string Application::dataPath() {
    if (!State().dataPath) State().dataPath = DefaultDataPath();
    return *State().dataPath;
}

void Application::setDataPath(const std::string& path) { State().dataPath = path; }

std::string Application::DefaultDataPath() { return Backend::Current().DefaultDataPath(); }

}  // namespace orvo
