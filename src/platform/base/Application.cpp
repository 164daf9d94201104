/*
 * Keeps process-wide facts about the running program and works out where its configuration and
 * content live. The changeable part sits in one struct behind State(), so the global reset
 * restores it with a single assignment. Opening addresses and finding the default data folder are
 * left to the current backend, while the other paths come from the environment and the file
 * system.
 */
#include "platform/Application.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Backend.h"
#include "platform/Log.h"
#include "platform/GlobalState.h"

namespace orvo {
namespace {

struct ApplicationState {
    std::optional<bool> developmentOverride;
    std::string lastOpenedURL;
    std::optional<std::string> dataPath;
    std::optional<ApplicationFailure> failure;
};

// Built on first use, so it is ready even for callers that run during static initialisation.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

GlobalState::Registration resetApplication("Application", [] { State() = ApplicationState(); });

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
    // Spaces and control characters are refused anywhere in the address. Taking unsigned char
    // keeps UTF-8 bytes from turning negative and counting as control characters.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

}  // namespace

bool Application::isDevelopmentBuild() {
    // The override wins both ways: false makes a development build act as a release build.
    if (State().developmentOverride) return *State().developmentOverride;
    return ORVO_DEVELOPMENT_BUILD != 0;
}

void Application::SetDevelopmentBuildOverride(std::optional<bool> value) { State().developmentOverride = value; }

void Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("OpenURL refused \"{}\": only http and https addresses are opened", url);
        return;
    }
    // Recorded before the display check, so a run without a display can still tell which address
    // was asked for.
    State().lastOpenedURL = url;
    Log::Info("OpenURL: {}", url);
    Backend& host = Backend::Current();
    if (!host.displayUp()) return;
    std::string error;
    if (!host.OpenURL(url, error)) Log::Warning("OpenURL failed: {}", error);
}

std::string Application::lastOpenedURL() { return State().lastOpenedURL; }

std::string Application::dataPath() {
    // The default is looked up once and kept; a path set earlier makes the lookup unnecessary.
    if (!State().dataPath) State().dataPath = DefaultDataPath();
    return *State().dataPath;
}

void Application::setDataPath(const std::string& path) { State().dataPath = path; }

std::string Application::DefaultDataPath() { return Backend::Current().DefaultDataPath(); }

void Application::Fail(const std::string& step, const std::string& reason) {
    Log::Error("{} failed: {}", step, reason);
    // The first failure is kept until ClearFailure; later ones are only logged.
    if (!State().failure) State().failure = ApplicationFailure{step, reason};
}

std::optional<ApplicationFailure> Application::failure() { return State().failure; }

void Application::ClearFailure() { State().failure.reset(); }

std::string Application::DefaultConfigPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative value is ignored, as the XDG convention requires absolute paths here. With
    // neither variable usable, the result is relative to the working folder.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/orvo-football";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.config/orvo-football";
    return "orvo-football";
}

std::string Application::DefaultContentPath() {
    // The running program's own file, as the kernel knows it (a host without
    // /proc, such as a browser, keeps its content at "content" in the working
    // folder).
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) return "content";
    return ContentPathBeside(program.parent_path().string());
}

std::string Application::ContentPathBeside(const std::string& programDirectory) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir(programDirectory);
    // The first existing folder wins. For a program in /opt/x/bin these are /opt/x/bin/content and
    // then a folder under /opt/x/share, once ".." is normalised away. With the error code, a path
    // that cannot be examined counts as absent instead of throwing.
    for (const fs::path& candidate : {dir / "content", dir / ".." / "share" / "orvo-football"}) {
        if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
    }
    return "content";
}

}  // namespace orvo
