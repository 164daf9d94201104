// orvo in a browser: the page passes its address's query as arguments
// (?seed=3&autoplay becomes --seed 3 --autoplay), web/pre.js has filled the
// data folder from IndexedDB, and the web backend runs the frames.
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Launcher.h"
#include "platform/AppSettings.h"
#include "platform/Backend.h"
#include "platform/Log.h"
#include "platform/WebBackend.h"

namespace {

constexpr const char* kContentFolder = "/content";
constexpr const char* kSummaryFile = "/tmp/summary.json";

bool ReadNumber(const std::string& name, const std::string& text, long& out) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0) {
        orvo::Log::Error("Page option --" + name + ": expected a number, got \"" + text + "\"");
        return false;
    }
    if (errno == ERANGE) {
        orvo::Log::Error("Page option --" + name + ": " + text + " is too large (at most " +
                         std::to_string(std::numeric_limits<long>::max()) + ")");
        return false;
    }
    out = value;
    return true;
}

// The few options a page address may carry; anything else is named in the
// log and the game starts with the rest.
LaunchOptions Parse(int argc, char** argv) {
    LaunchOptions o;
    o.dataDir = orvo::WebBackend::kDataFolder;
    o.contentDir = kContentFolder;
    o.summaryFile = kSummaryFile;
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
        if (arg == "--autoplay") o.autoplay = true;
        else if (arg == "--fixed-frame") o.fixedFrameTime = true;
        else if (arg == "--seed") {
            if (value(text) && ReadNumber("seed", text, number)) {
                o.seed = static_cast<unsigned>(number);
                o.seedGiven = true;
            }
        } else if (arg == "--levels") {
            if (value(text) && ReadNumber("levels", text, number) && number > 0) o.levels = static_cast<int>(number);
        } else if (arg == "--frames") {
            if (value(text) && ReadNumber("frames", text, number)) o.frames = number;
        } else if (arg == "--play-level") {
            if (value(text) && ReadNumber("play-level", text, number) && number > 0) o.playLevel = static_cast<int>(number);
        } else if (arg == "--language") {
            value(o.language);
        } else if (arg == "--script") {
            value(o.scriptFile);
        } else if (arg == "--record") {
            value(o.recordFile);
        } else if (arg == "--log-level") {
            if (value(text)) {
                orvo::LogLevel level;
                if (orvo::Log::ParseLevel(text, level)) o.logLevel = text;
                else orvo::Log::Error("Page option --log-level: expected info, warning, error or off, got \"" + text + "\"");
            }
        } else if (arg == "--remote-config-url") {
            if (value(text)) orvo::AppSettings::Set("remote_config_url", text);
        } else {
            orvo::Log::Error("Page option " + arg + " is not known; ignored");
        }
    }
    // --levels only means something to the bot.
    if (!o.autoplay) o.levels = 0;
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
    LaunchOptions options = Parse(argc, argv);
    if (!orvo::WebBackend::storageLoaded())
        orvo::Log::Error("The browser's storage did not load: progress is kept for this visit only");
    // Both live as long as the page: the browser runs the frames after main.
    auto* launcher = new Launcher(options);
    auto& backend = static_cast<orvo::WebBackend&>(orvo::Backend::Current());
    backend.SetRunOver([launcher] {
        PrintSummary();
        orvo::Log::Info("Run over (code " + std::to_string(launcher->exitCode()) + ")");
    });
    int code = launcher->Run();  // returns only when the run ends before its first frame
    orvo::Log::Error("The game did not start (code " + std::to_string(code) + ")");
    return code;
}
