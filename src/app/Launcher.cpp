/*
 * Takes a run from its options to its exit code. Start() sets up the services, then either runs a
 * content tool and ends, or prepares tracing, touches, window, level and bot. The backend's loop
 * then calls RunFrame() until it returns false, and Finish() writes the summary and picks the exit
 * code. The frame count, the window and the bot are shared by these steps through members, so
 * Start() must have returned -1 before a frame is played.
 */
#include "app/Launcher.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"
#include "app/ContentCheck.h"
#include "app/LayoutProof.h"
#include "app/DevelopmentPlay.h"
#include "app/ExitCode.h"
#include "app/ShopPictures.h"
#include "app/WindowedRun.h"
#include "core/GameTools.h"
#include "level/OrvoSceneManager.h"
#include "level/PlayTrace.h"
#include "platform/AppSettings.h"
#include "platform/Backend.h"
#include "platform/Application.h"
#include "platform/DebugDraw.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/ErrorScreen.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/SettingsStore.h"
#include "platform/TouchRecorder.h"
#include "platform/TouchScript.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {
// At this step the 600 default headless frames make 10 seconds of game time.
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
constexpr const char* kFirstScene = "Scenes/Main";
constexpr const char* kStoreFile = "prefs.sqlite3";
}  // namespace

Launcher::Launcher(LaunchOptions options) : options_(std::move(options)) {}

// The engine holds plain pointers to the trace and the bot, which this class owns, so they are
// taken out while the engine still exists. The window was opened on the engine and goes before it.
// PlayerPrefs lets go of the store last, just before the member store_ is destroyed.
Launcher::~Launcher() {
    if (trace_ && engine_) engine_->RemoveSystem(trace_.get());
    if (bot_ && engine_) engine_->RemoveSystem(bot_.get());
    windowed_.reset();
    engine_.reset();
    PlayerPrefs::SetStore(nullptr);
}

// The order matters: logging comes first so that later faults are logged, the settings files are
// loaded before a setting is read, and content root, language, seed and screen size are in place
// before the first scene is instantiated.
int Launcher::SetUp() {
    LogOptions logOptions;
    Log::ParseLevel(options_.logLevel, logOptions.level);
    logOptions.filePath = options_.logFile;
    if (!Log::Configure(logOptions)) return ExitCode::BadOptionValue;  // logged with the reason

    std::string dataDir = options_.dataDir.empty() ? Application::DefaultDataPath() : options_.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // The folder is tested itself rather than the result of create_directories, which is also
    // false when the folder was already there.
    if (!fs::is_directory(dataDir, ec)) {
        // The store would run in memory and the player's progress be lost at exit.
        Log::Error("The data folder {} cannot be made{}", dataDir, ec ? " (" + ec.message() + ")" : "");
        return ExitCode::StoreFault;
    }
    Application::setDataPath(dataDir);
    AppSettings::LoadFiles(Application::DefaultConfigPath(), dataDir);
    store_ = SettingsStore::Open((fs::path(dataDir) / kStoreFile).string());
    // ORVO_STORE_LOG_SAVES=1: a line per saved transaction (the kill test reads them).
    store_->set_logSaves(AppSettings::Get("store_log_saves") == "1");
    PlayerPrefs::SetStore(store_.get());

    if (!options_.contentDir.empty()) Resources::SetRoot(options_.contentDir);
    if (!options_.language.empty()) Device::SetLanguageOverride(options_.language);
    if (options_.seedGiven) Random::InitState(options_.seed);
    Screen::SetSize(options_.screenWidth, options_.screenHeight);

    engine_ = std::make_unique<Engine>();
    // The content tools get an engine but no scene; Start() runs them next.
    if (options_.checkContent || !options_.shopPicturesDir.empty()) return ExitCode::Success;  // a content tool
    if (options_.debugSwitches.any()) DebugDraw::Install(options_.debugSwitches);
    // Cleared before the scene is built, so that a failure reported while building it is still
    // there when Start() asks.
    Application::ClearFailure();
    GameObject* scene = Resources::Instantiate(kFirstScene);
    if (!scene) {
        Log::Error("No first scene at {}/{}.json", Resources::Root(), kFirstScene);
        return ExitCode::StartupFailed;
    }
    return ExitCode::Success;
}

int Launcher::Run() {
    // Success is 0 and also ends the run here, as after a content check that passed; just -1 leads
    // on to the frames.
    if (int code = Start(); code >= 0) return code;
    // A window runs on real time until it is closed (or --frames); headless
    // runs (and --fixed-frame) use a fixed frame so that a seed and a script
    // replay exactly. A browser never returns from RunFrames: what follows
    // the last frame happens inside it.
    Backend::Current().RunFrames([this] {
        const bool realTime = inWindow_ && !options_.fixedFrameTime;
        if (RunFrame(realTime ? windowed_->NextFrameTime() : kHeadlessFrameTime)) return true;
        exitCode_ = Finish();
        return false;
    });
    return exitCode_;
}

int Launcher::Start() {
    try {
        // Exceptions from SetUp() end the run with StartupFailed; those thrown by the later steps
        // of Start() are not caught here.
        if (int code = SetUp(); code != ExitCode::Success) return code;
    } catch (const std::exception& e) {
        Log::Error("Start-up failed: {}", e.what());
        return ExitCode::StartupFailed;
    }
    if (options_.checkContent) {
        int code = ContentCheck::RunTool();
        // Only content that passed its check is played.
        if (code == ExitCode::Success && options_.proveLayouts) code = LayoutProof::RunTool();
        return code;
    }
    if (!options_.shopPicturesDir.empty()) return ShopPictures::RunTool(options_.shopPicturesDir);
    if (!options_.traceFile.empty()) {
        trace_ = std::make_unique<PlayTrace>();
        if (!trace_->Open(options_.traceFile)) {
            Log::Error(trace_->error());
            return ExitCode::BadOptionValue;
        }
        engine_->AddSystem(trace_.get());
    }
    if (!SetUpTouches()) return ExitCode::BadOptionValue;
    windowed_ = WindowedRun::Open(options_, *engine_);
    // A reported failure does not end Start(). The level and the bot are skipped, and RunFrame()
    // decides through ShowFailure() whether a window stays open to show the reason.
    const bool startedUp = !Application::failure();
    if (startedUp && options_.playLevel > 0 && !DevelopmentPlay::Start(options_.playLevel))
        return ExitCode::LevelNotPlaced;
    if (startedUp && options_.autoplay) {
        bot_ = std::make_unique<AutoplayBot>(options_.seed, options_.levels);
        engine_->AddSystem(bot_.get());
    }
    // A WindowedRun can exist without being visible; such a run takes the fixed frame time and the
    // headless frame count.
    inWindow_ = windowed_ && windowed_->visible();
    frames_ = options_.frames;
    // An autoplay run for a number of levels ends when they are closed (or
    // when the bot stalls).
    bool untilLevels = bot_ && options_.levels > 0;
    // Without --frames, a headless run gets 600 frames, while a visible window or a bot with
    // --levels 3 keeps -1, which means no limit by count.
    if (frames_ < 0 && !inWindow_ && !untilLevels) frames_ = LaunchOptions::kDefaultHeadlessFrames;
    played_ = 0;
    return -1;
}

// The tests before engine_->Frame() end the run without another frame, those after it count the
// frame just played. With --frames 3 the fourth call returns false and played_ stays 3; with
// --frames 0 nothing is played.
bool Launcher::RunFrame(float unscaledDeltaTime) {
    if (frames_ >= 0 && played_ >= frames_) return false;
    if (Application::failure() && !ShowFailure()) return false;
    if (inWindow_ && windowed_->closeRequested()) return false;
    engine_->Frame(unscaledDeltaTime);
    if (inWindow_) windowed_->FrameDone();
    ++played_;
    if (script_ && script_->failed()) return false;  // the script logged why, with its line
    if (bot_ && (bot_->finished() || bot_->stalled())) return false;  // a stall is logged by the bot
    return true;
}

// The summary is written before any fault is looked at, so a failed run leaves one too. The order
// of the tests ranks the faults: a script that failed in a run whose summary could not be written
// gives ScriptFailed, not OutputFailed.
int Launcher::Finish() {
    const bool summaryWritten = WriteSummary(played_);
    if (Application::failure()) return ExitCode::StartupFailed;  // logged when it was reported
    if (script_ && script_->failed()) return ExitCode::ScriptFailed;
    if (bot_ && bot_->stalled()) return ExitCode::BotStalled;
    // With no WindowedRun nothing could draw the frame, so it counts as missing as well.
    if (!options_.screenshotFile.empty() && (!windowed_ || windowed_->screenshotMissing())) {
        Log::Error("Screenshot: frame {} was not written to {} (the run had {} frames)", options_.screenshotFrame,
                   options_.screenshotFile, played_);
        return ExitCode::ScreenshotMissing;
    }
    if (!summaryWritten) return ExitCode::OutputFailed;
    return ExitCode::Success;
}

bool Launcher::ShowFailure() {
    if (!windowed_) return false;  // headless: the log has said it
    if (!failureShown_) {
        // A player in a window would otherwise see an empty screen and no reason.
        const ApplicationFailure failure = *Application::failure();
        ErrorScreen::Show("The game cannot go on", failure.step + " failed:\n" + failure.reason +
                                                       "\n\nClose the window to quit.");
        // RunFrame() comes here before each further frame; the flag keeps the screen from being
        // shown again each time.
        failureShown_ = true;
    }
    // A visible window goes on until closeRequested() ends the run; an invisible one goes on just
    // while its screenshot is outstanding.
    return windowed_->visible() || windowed_->screenshotMissing();
}

// The script and the recorder belong to the engine, and the pointers kept here are borrowed. A
// false return has been logged and becomes BadOptionValue in Start().
bool Launcher::SetUpTouches() {
    if (!options_.scriptFile.empty()) {
        script_ = engine_->GetOrCreateSystem<TouchScript>();
        script_->set_canvasRoot("GlobalCanvasGroup/GlobalCanvas");
        if (!script_->LoadFile(options_.scriptFile)) {
            Log::Error(script_->error());
            return false;
        }
    }
    if (!options_.recordFile.empty()) {
        recorder_ = engine_->GetOrCreateSystem<TouchRecorder>();
        if (!recorder_->Open(options_.recordFile)) {
            Log::Error(recorder_->error());
            return false;
        }
    }
    return true;
}

bool Launcher::WriteSummary(long frames) const {
    if (options_.summaryFile.empty()) return true;
    nlohmann::json j;
    j["level"] = GameTools::Level();
    j["coin"] = GameTools::Coin();
    j["keyCount"] = GameTools::KeyCount();
    j["nowBall"] = GameTools::NowBall();
    j["frames"] = frames;
    // A run that never made a scene manager reports 0 closed levels.
    j["levelsClosed"] = OrvoSceneManager::HasInstance() ? OrvoSceneManager::Instance()->ClosedLevelCount() : 0;
    DevelopmentPlay::AddToSummary(j);
    if (windowed_ && windowed_->visible()) {
        // From the game itself: what a frame costs, not what the display lets through.
        const FrameStats& stats = windowed_->frameStats();
        // Keeps three decimals: 4.23456 ms is written as 4.235.
        auto ms = [](double v) { return std::round(v * 1000.0) / 1000.0; };
        j["frameWorkMedianMs"] = ms(stats.WorkQuantileMs(0.5));
        j["frameWorkP95Ms"] = ms(stats.WorkQuantileMs(0.95));
        j["frameWorkP99Ms"] = ms(stats.WorkQuantileMs(0.99));
        j["framesPerSecond"] = std::round(stats.framesPerSecond() * 100.0) / 100.0;
    }
    if (bot_) bot_->AddToSummary(j);
    std::ofstream out(options_.summaryFile);
    out << j.dump(2) << "\n";
    // The flush forces buffered text out, so a full disk shows here; a file that could not be
    // opened has left the stream failed and is caught by the same test.
    if (!out.flush()) {
        Log::Error("Cannot write the summary to {}", options_.summaryFile);
        return false;
    }
    return true;
}
