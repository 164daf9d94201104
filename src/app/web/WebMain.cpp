// orvo in a browser: the page passes its address's query as arguments
// (?seed=3&autoplay becomes --seed 3 --autoplay), the start-up script has
// filled the data folder from IndexedDB, and the browser runs the frames.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/Launcher.h"
#include "platform/AppSettings.h"
#include "platform/Log.h"
#include "platform/web/WebFrameLoop.h"
#include "platform/web/WebStorage.h"

namespace {

constexpr const char* kContentFolder = "/content";
constexpr const char* kSummaryFile = "/tmp/summary.json";

// The few options a page address may carry; anything else is refused with
// its name, and the game starts with the rest.
struct WebOptions {
    LaunchOptions launch;
    bool fixedFrameTime = false;
};

bool ReadNumber(const std::string& name, const std::string& text, long& out) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0) {
        orvo::Log::Error("Page option --" + name + ": expected a number, got \"" + text + "\"");
        return false;
    }
    out = value;
    return true;
}

WebOptions Parse(int argc, char** argv) {
    WebOptions o;
    o.launch.dataDir = orvo::WebStorage::kDataFolder;
    o.launch.contentDir = kContentFolder;
    o.launch.summaryFile = kSummaryFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                orvo::Log::Error("Page option " + arg + " needs a value");
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        long number = 0;
        if (arg == "--autoplay") o.launch.autoplay = true;
        else if (arg == "--fixed-frame") o.fixedFrameTime = true;
        else if (arg == "--seed") {
            if (value(text) && ReadNumber("seed", text, number)) {
                o.launch.seed = static_cast<unsigned>(number);
                o.launch.seedGiven = true;
            }
        } else if (arg == "--levels") {
            if (value(text) && ReadNumber("levels", text, number) && number > 0) o.launch.levels = static_cast<int>(number);
        } else if (arg == "--frames") {
            if (value(text) && ReadNumber("frames", text, number)) o.launch.frames = number;
        } else if (arg == "--play-level") {
            if (value(text) && ReadNumber("play-level", text, number) && number > 0)
                o.launch.playLevel = static_cast<int>(number);
        } else if (arg == "--language") value(o.launch.language);
        else if (arg == "--script") value(o.launch.scriptFile);
        else if (arg == "--record") value(o.launch.recordFile);
        else if (arg == "--log-level") {
            if (value(text)) {
                orvo::LogLevel level;
                if (orvo::Log::ParseLevel(text, level)) o.launch.logLevel = text;
                else orvo::Log::Error("Page option --log-level: expected info, warning, error or off, got \"" + text + "\"");
            }
        } else if (arg == "--remote-config-url") {
            if (value(text)) orvo::AppSettings::Set("remote_config_url", text);
        } else {
            orvo::Log::Error("Page option " + arg + " is not known; ignored");
        }
    }
    // --levels only means something to the bot.
    if (!o.launch.autoplay) o.launch.levels = 0;
    return o;
}

// The summary goes to the page's log, where a test reads it.
void PrintSummary() {
    std::ifstream in(kSummaryFile);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    std::string oneLine;
    for (char c : text.str()) oneLine += (c == '\n' || c == ' ') ? ' ' : c;
    orvo::Log::Info("Summary: " + oneLine);
}

}  // namespace

int main(int argc, char** argv) {
    WebOptions options = Parse(argc, argv);
    // A browser has only OpenGL ES (WebGL 2): ask for it first.
    setenv("ORVO_GLES", "1", 0);
    if (!orvo::WebStorage::loaded())
        orvo::Log::Error("The browser's storage did not load: progress is kept for this visit only");
    // The launcher lives as long as the page.
    auto* launcher = new Launcher(options.launch);
    if (int code = launcher->Start(); code >= 0) {
        orvo::Log::Error("The game did not start (code " + std::to_string(code) + ")");
        return code;
    }
    orvo::WebFrameLoop::Start(
        [launcher](float seconds) { return launcher->RunFrame(seconds); },
        [launcher] {
            int code = launcher->Finish();
            PrintSummary();
            orvo::Log::Info("Run over (code " + std::to_string(code) + ")");
        },
        options.fixedFrameTime || !launcher->inWindow());
    return 0;
}
