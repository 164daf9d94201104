#pragma once
// Facts about this build and the running program.
#include <optional>
#include <string>

namespace orvo {

// A fault the game cannot go on from (a start-up step that failed, a screen
// it has no template for).
struct ApplicationFailure {
    std::string step;    // what was being done: "AudioManager.InitAudio", "OpenUI(\"StartUI\")"
    std::string reason;  // why it failed
};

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

    // Game code reports a fault it cannot go on from; the launcher ends the
    // run with it (and shows it in the window). The first report is kept,
    // later ones only logged. Main thread.
    static void Fail(const std::string& step, const std::string& reason);
    static std::optional<ApplicationFailure> failure();
    static void ClearFailure();
    // The folder of the installation's settings (settings.json):
    // $XDG_CONFIG_HOME/orvo-football, else $HOME/.config/orvo-football,
    // else "orvo-football" in the working folder.
    static std::string DefaultConfigPath();

    // The resource root when neither --content nor $ORVO_CONTENT names one:
    // ContentPathBeside(the program's own folder).
    static std::string DefaultContentPath();
    // "<dir>/content" (a build tree links the source tree's content there),
    // else "<dir>/../share/orvo-football" (an installed game), else
    // "content" in the working folder.
    static std::string ContentPathBeside(const std::string& programDirectory);
};

}  // namespace orvo
