// orvo: the game's launcher.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <regex>

#include "OrvoVersion.h"  // written by the build (cmake/WriteVersion.cmake)
#include "ads/AdsDataRebuild.h"
#include "app/ExitCode.h"
#include "app/LaunchChecks.h"
#include "app/LayoutProof.h"
#include "app/Launcher.h"
#include "core/TuningKnobs.h"
#include "platform/AppSettings.h"
#include "platform/Application.h"
#include "platform/DebugSwitches.h"
#include "platform/DevelopmentOption.h"
#include "platform/Log.h"

namespace {
// CLI11 has already said what is wrong (and printed the usage); this only
// tells a value it refused from a command line it could not read.
int ExitCodeOf(const CLI::App& app, const CLI::ParseError& e) {
    // exit is called for what it prints; its return value is dropped because the program has exit
    // codes of its own.
    app.exit(e);
    // CLI11 also reports --version by throwing, and that ends here as a success too.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return ExitCode::Success;  // --help
    // "--seed abc" fails to convert and "--fps-cap 20000" fails its range check, so both are bad
    // values. An unknown option, or --levels without --autoplay, falls through to BadOption.
    if (dynamic_cast<const CLI::ConversionError*>(&e) || dynamic_cast<const CLI::ValidationError*>(&e))
        return ExitCode::BadOptionValue;
    return ExitCode::BadOption;
}

// For values that CLI11 accepted but a later check refuses. It prints the problem and then the
// full usage, so both kinds of refusal look alike to the user.
int BadValue(const std::string& option, const std::string& problem, const CLI::App& app) {
    std::fprintf(stderr, "%s: %s\n%s", option.c_str(), problem.c_str(), app.help().c_str());
    return ExitCode::BadOptionValue;
}
}  // namespace

// Reads the command line into LaunchOptions, checks what CLI11 cannot check by itself, and then
// either rebuilds the advert data or hands the options to the Launcher. Each refusal returns
// before the Launcher exists, so a bad command line never starts the game.
int main(int argc, char** argv) {
    LaunchOptions o;
    CLI::App app{"Orvo Football"};
    app.failure_message(CLI::FailureMessage::help);
    app.set_version_flag("--version", std::string("orvo ") + ORVO_VERSION + " (git " + ORVO_GIT_REVISION + ")",
                         "Print the version and the git revision of the build and exit");
    // CLI11 keeps references to the variables bound below and fills them during parse, so each of
    // them must stay alive and in place until then.
    std::string screen;
    app.add_flag("--headless", o.headless, "Run without a window, as fast as possible");
    // The lower bound is written 0L because Range takes both bounds as one type.
    app.add_option("--frames", o.frames, "Stop after N frames (0 to " + std::to_string(LaunchOptions::kMostFrames) + ")")
        ->check(CLI::Range(0L, LaunchOptions::kMostFrames));
    // The option itself is kept so that a seed that was typed can be told from the default, even
    // when the two are equal.
    auto* seed = app.add_option("--seed", o.seed, "Seed of the random draws");
    app.add_option("--data-dir", o.dataDir, "Folder of the player's saved state");
    app.add_option("--content", o.contentDir, "Resource root (default: ./content)")->check(CLI::ExistingDirectory);
    app.add_option("--screen", screen, "Screen size WxH in pixels (default 720x1280)");
    app.add_option("--log-file", o.logFile,
                   "Also write the log to this file; each run starts it afresh (its folder must exist)");
    // check, unlike transform, leaves the text as it was typed: "WARNING" is accepted and stays in
    // capitals in o.logLevel.
    app.add_option("--log-level", o.logLevel, "info, warning, error or off")
        ->check(CLI::IsMember({"info", "warning", "error", "off"}, CLI::ignore_case));
    app.add_option("--summary", o.summaryFile, "Write a JSON summary at exit");
    app.add_option("--language", o.language, "Force the system language (for example ChineseSimplified)");
    app.add_option("--script", o.scriptFile,
                   "Play scripted touches: lines \"<frame> down|move|up <x> <y>\" or \"<frame> tap <UI path>\"");
    app.add_option("--record", o.recordFile, "Write the touches of the session to this file (the --script format)");
    app.add_option("--ads-config", o.adsConfig, "Behaviour of the simulated advert SDK (JSON file)")
        ->check(CLI::ExistingFile);
    app.add_option("--remote-config-url", o.remoteConfigUrl,
                   "Endpoint of the remote configuration (http or https; answers a JSON object of text values)");
    bool rebuildAds = false;
    app.add_flag("--rebuild-ads", rebuildAds,
                 "Rebuild content/AdsData.json from the advert tables (AdvertisementData_AppLovinMax_*.txt) and exit");
    app.add_option("--play-level", o.playLevel, "Development builds: after start-up, place level N and start play (skips the screens)")
        ->check(CLI::PositiveNumber);
    app.add_option("--trace", o.traceFile, "Write one JSON line per physics step while a level is in play");
    // Kept in a variable because --prove-layouts names it in needs: CLI11 refuses that flag when
    // this one is absent.
    auto* checkContent = app.add_flag("--check-content", o.checkContent,
                                      "Check the templates and layouts, print every fault and exit (non-zero on any)");
    app.add_flag("--prove-layouts", o.proveLayouts,
                 "Development builds, with --check-content: the autoplay bot plays every layout " +
                     std::to_string(LayoutProof::kTries) +
                     " times from a fresh start; a layout that no try wins is named and fails the check")
        ->needs(checkContent);
    app.add_option("--render-shop-pictures", o.shopPicturesDir,
                   "Draw the shop's ball pictures from the ball templates with the game's renderer (offscreen) "
                   "into DIR/<Kind>/<name>.png and exit (DIR content/BallImage rewrites the committed ones)");
    app.add_option("--screenshot", o.screenshotFile, "Write a frame to this PNG file (works without a display)");
    app.add_option("--screenshot-frame", o.screenshotFrame, "The frame --screenshot writes, counted from 1 (default 1)")
        ->check(CLI::PositiveNumber);
    app.add_option("--fps-cap", o.fpsCap,
                   "Windowed runs: at most N frames a second without vsync, 0 for no cap (measuring); "
                   "by default the display sets the pace")
        ->check(CLI::Range(0, 10000));
    auto* autoplay = app.add_flag("--autoplay", o.autoplay,
                                  "A bot plays through the real UI: taps the screens' buttons, swipes and flicks "
                                  "the ball (its choices follow --seed)");
    app.add_option("--levels", o.levels, "With --autoplay: stop after N closed levels (headless runs then have no "
                                         "frame limit)")
        ->check(CLI::PositiveNumber)
        ->needs(autoplay);
    std::string debugDraw;
    // The list is built from the switches themselves, so a new switch appears in the help without
    // a change here.
    std::string debugDrawHelp = "Development builds: draw debug lines, a comma-separated list of";
    for (const auto& info : orvo::DebugSwitches::All())
        debugDrawHelp += std::string("\n  ") + info.name + ": " + info.help;
    auto* debugDrawOption = app.add_option("--debug-draw", debugDraw, debugDrawHelp);
    std::string tune;
    auto* tuneOption = app.add_option("--tune", tune, TuningKnobs::HelpText());
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return ExitCodeOf(app, e);
    }
    // Asks whether the option was given, not whether its text is empty, so that an empty value
    // still reaches the parser and is judged there.
    if (tuneOption->count() > 0) {
        std::string error;
        // The knobs are set here directly and not through LaunchOptions, so this has to happen
        // before the Launcher runs.
        if (!TuningKnobs::ParseAndApply(tune, orvo::Application::isDevelopmentBuild(), error))
            return BadValue("--tune", error, app);
    }
    if (debugDrawOption->count() > 0) {
        std::string error;
        // The parsed switches travel to the Launcher inside o; whether this is a development build
        // is passed in, so the parser can take it into account.
        if (!orvo::DebugSwitches::Parse(debugDraw, orvo::Application::isDevelopmentBuild(), o.debugSwitches, error))
            return BadValue("--debug-draw", error, app);
    }
    // PositiveNumber has already refused 0 and below, so a value above 0 means that the option was
    // given.
    if (o.playLevel > 0) {
        std::string error;
        if (!orvo::DevelopmentOption::Allowed("--play-level", orvo::Application::isDevelopmentBuild(), error)) {
            // This refusal prints its reason alone, without the usage that BadValue adds.
            std::fprintf(stderr, "%s\n", error.c_str());
            return 106;
        }
    }
    // The rebuild needs only the content folder. It returns ahead of the checks below, so a
    // malformed --screen goes unreported in such a run.
    if (rebuildAds) return AdsDataRebuild::RunTool(o.contentDir);
    o.seedGiven = seed->count() > 0;
    // Without --screen the size already in LaunchOptions stays.
    if (!screen.empty()) {
        std::smatch m;
        // Each side takes two to five digits with a small x between: "720x1280" gives 720 and
        // 1280, while "9x16" and "720X1280" are refused. Five digits reach 99999 at most, so stoi
        // below cannot overflow.
        std::regex re("^([0-9]{2,5})x([0-9]{2,5})$");
        if (!std::regex_match(screen, m, re))
            return BadValue("--screen", "expected WxH such as 720x1280, got \"" + screen + "\"", app);
        o.screenWidth = std::stoi(m[1]);
        o.screenHeight = std::stoi(m[2]);
    }
    // Runs after the screen size and seedGiven are filled in, so the checks see the options as the
    // Launcher will get them.
    if (std::optional<LaunchChecks::Problem> problem = LaunchChecks::Find(o))
        return BadValue(problem->option, problem->what, app);
    // Both settings are written only when given, so an absent option does not overwrite a value
    // with an empty one. They must be in place before the Launcher starts.
    if (!o.adsConfig.empty()) orvo::AppSettings::Set("ads_config", o.adsConfig);
    if (!o.remoteConfigUrl.empty()) orvo::AppSettings::Set("remote_config_url", o.remoteConfigUrl);
    // o is moved from here on, so its values must not be read below this line.
    Launcher launcher(std::move(o));
    return launcher.Run();
}
