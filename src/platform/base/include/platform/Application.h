#pragma once
// Facts about this build and the running program.
#include <optional>
#include <string>

namespace orvo {

class Application {
public:
    // The build's ORVO_DEVELOPMENT_BUILD setting, unless a test overrides it.
    static bool isDevelopmentBuild();
    // nullopt returns to the build's setting.
    static void SetDevelopmentBuildOverride(std::optional<bool> value);

    // Opens a web address in the system browser when a display is up
    // (headless it is only logged). Only http and https addresses are
    // opened; anything else is refused with an error in the log.
    static void OpenURL(const std::string& url);
    // The last address OpenURL accepted (opened or, headless, logged).
    static std::string lastOpenedURL();

    // The folder of the player's saved data (the settings store lives here).
    // Set by the launcher; until then DefaultDataPath().
    static std::string dataPath();
    static void setDataPath(const std::string& path);
    // $XDG_DATA_HOME/orvo-football, else $HOME/.local/share/orvo-football,
    // else "orvo-football" in the working folder.
    static std::string DefaultDataPath();
};

}  // namespace orvo
