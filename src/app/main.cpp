// orvo: the game's launcher.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <regex>

#include "OrvoVersion.h"  // written by the build (cmake/WriteVersion.cmake)
#include "ads/AdsDataRebuild.h"
#include "app/Launcher.h"
#include "platform/AppSettings.h"
#include "platform/Application.h"
#include "platform/DebugSwitches.h"
#include "platform/Log.h"

int main(int argc, char** argv) {
    LaunchOptions o;
    CLI::App app{"Orvo Football"};
    app.failure_message(CLI::FailureMessage::help);
    app.set_version_flag("--version", std::string("orvo ") + ORVO_VERSION + " (git " + ORVO_GIT_REVISION + ")",
                         "Print the version and the git revision of the build and exit");
    std::string screen;
    app.add_flag("--headless", o.headless, "Run without a window, as fast as possible");
    app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    auto* seed = app.add_option("--seed", o.seed, "Seed of the random draws");
    app.add_option("--data-dir", o.dataDir, "Folder of the player's saved state");
    app.add_option("--content", o.contentDir, "Resource root (default: ./content)")->check(CLI::ExistingDirectory);
    app.add_option("--screen", screen, "Screen size WxH in pixels (default 720x1280)");
    app.add_option("--log-file", o.logFile, "Also write the log to this file");
    app.add_option("--log-level", o.logLevel, "info, warning, error or off")
        ->check(CLI::IsMember({"info", "warning", "error", "off"}, CLI::ignore_case));
    app.add_option("--summary", o.summaryFile, "Write a JSON summary at exit");
    app.add_option("--language", o.language, "Force the system language (for example ChineseSimplified)");
    app.add_option("--script", o.scriptFile,
                   "Play scripted touches: lines \"<frame> down|move|up <x> <y>\" or \"<frame> tap <UI path>\"");
    app.add_option("--record", o.recordFile, "Write the touches of the session to this file (the --script format)");
    std::string adsConfig;
    app.add_option("--ads-config", adsConfig, "Behaviour of the simulated advert SDK (JSON file)")
        ->check(CLI::ExistingFile);
    std::string remoteConfigUrl;
    app.add_option("--remote-config-url", remoteConfigUrl,
                   "Endpoint of the remote configuration (http or https; answers a JSON object of text values)");
    bool rebuildAds = false;
    app.add_flag("--rebuild-ads", rebuildAds,
                 "Rebuild content/AdsData.json from the advert tables (AdvertisementData_AppLovinMax_*.txt) and exit");
    app.add_option("--play-level", o.playLevel, "After start-up, place level N and start play (skips the screens)")
        ->check(CLI::PositiveNumber);
    app.add_option("--trace", o.traceFile, "Write one JSON line per physics step while a level is in play");
    app.add_flag("--check-content", o.checkContent,
                 "Check the templates and layouts, print every fault and exit (non-zero on any)");
    app.add_option("--screenshot", o.screenshotFile, "Write a frame to this PNG file (works without a display)");
    app.add_option("--screenshot-frame", o.screenshotFrame, "The frame --screenshot writes, counted from 1 (default 1)")
        ->check(CLI::PositiveNumber);
    auto* autoplay = app.add_flag("--autoplay", o.autoplay,
                                  "A bot plays through the real UI: taps the screens' buttons, swipes and flicks "
                                  "the ball (its choices follow --seed)");
    app.add_option("--levels", o.levels, "With --autoplay: stop after N closed levels (headless runs then have no "
                                         "frame limit)")
        ->check(CLI::PositiveNumber)
        ->needs(autoplay);
    std::string debugDraw;
    std::string debugDrawHelp = "Development builds: draw debug lines, a comma-separated list of";
    for (const auto& info : orvo::DebugSwitches::All())
        debugDrawHelp += std::string("\n  ") + info.name + ": " + info.help;
    auto* debugDrawOption = app.add_option("--debug-draw", debugDraw, debugDrawHelp);
    CLI11_PARSE(app, argc, argv);
    if (debugDrawOption->count() > 0) {
        std::string error;
        if (!orvo::DebugSwitches::Parse(debugDraw, orvo::Application::isDevelopmentBuild(), o.debugSwitches, error)) {
            std::fprintf(stderr, "--debug-draw: %s\n", error.c_str());
            return 106;
        }
    }
    if (rebuildAds) return AdsDataRebuild::RunTool(o.contentDir);
    if (!adsConfig.empty()) orvo::AppSettings::Set("ads_config", adsConfig);
    if (!remoteConfigUrl.empty()) orvo::AppSettings::Set("remote_config_url", remoteConfigUrl);
    o.seedGiven = seed->count() > 0;
    if (!screen.empty()) {
        std::smatch m;
        std::regex re("^([0-9]{2,5})x([0-9]{2,5})$");
        if (!std::regex_match(screen, m, re)) {
            std::fprintf(stderr, "--screen: expected WxH such as 720x1280, got \"%s\"\n%s", screen.c_str(),
                         app.help().c_str());
            return 106;
        }
        o.screenWidth = std::stoi(m[1]);
        o.screenHeight = std::stoi(m[2]);
    }
    Launcher launcher(std::move(o));
    return launcher.Run();
}
