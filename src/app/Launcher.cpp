#include "app/Launcher.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"
#include "app/ContentCheck.h"
#include "app/DevelopmentPlay.h"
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
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
constexpr const char* kFirstScene = "Scenes/Main";
constexpr const char* kStoreFile = "prefs.sqlite3";
}  // namespace

Launcher::Launcher(LaunchOptions options) : options_(std::move(options)) {}

Launcher::~Launcher() {
    if (trace_ && engine_) engine_->RemoveSystem(trace_.get());
    if (bot_ && engine_) engine_->RemoveSystem(bot_.get());
    windowed_.reset();
    engine_.reset();
    PlayerPrefs::SetStore(nullptr);
}

bool Launcher::SetUp() {
    LogOptions logOptions;
    Log::ParseLevel(options_.logLevel, logOptions.level);
    logOptions.filePath = options_.logFile;
    Log::Configure(logOptions);

    std::string dataDir = options_.dataDir.empty() ? Application::DefaultDataPath() : options_.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    Application::setDataPath(dataDir);
    AppSettings::LoadFile(dataDir);
    store_ = SettingsStore::Open((fs::path(dataDir) / kStoreFile).string());
    PlayerPrefs::SetStore(store_.get());

    if (!options_.contentDir.empty()) Resources::SetRoot(options_.contentDir);
    else if (!std::getenv("ORVO_CONTENT")) {
        // Run from anywhere inside the source tree or next to an install.
        for (fs::path p : {fs::path("content"), fs::path(ORVO_SOURCE_DIR) / "content"}) {
            if (fs::is_directory(p, ec)) { Resources::SetRoot(p.string()); break; }
        }
    }
    if (!options_.language.empty()) Device::SetLanguageOverride(options_.language);
    if (options_.seedGiven) Random::InitState(options_.seed);
    Screen::SetSize(options_.screenWidth, options_.screenHeight);

    engine_ = std::make_unique<Engine>();
    if (options_.checkContent) return true;  // inspects the content only
    if (options_.debugSwitches.any()) DebugDraw::Install(options_.debugSwitches);
    GameObject* scene = Resources::Instantiate(kFirstScene);
    if (!scene) {
        Log::Error(std::string("No first scene at ") + Resources::Root() + "/" + kFirstScene + ".json");
        return false;
    }
    return true;
}

int Launcher::Run() {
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
        if (!SetUp()) return 2;
    } catch (const std::exception& e) {
        Log::Error(std::string("Start-up failed: ") + e.what());
        return 2;
    }
    if (options_.checkContent) return ContentCheck::RunTool();
    if (!options_.traceFile.empty()) {
        trace_ = std::make_unique<PlayTrace>();
        if (!trace_->Open(options_.traceFile)) {
            Log::Error(trace_->error());
            return 2;
        }
        engine_->AddSystem(trace_.get());
    }
    if (!SetUpTouches()) return 2;
    if (options_.playLevel > 0 && !DevelopmentPlay::Start(options_.playLevel)) return 3;
    if (options_.autoplay) {
        bot_ = std::make_unique<AutoplayBot>(options_.seed, options_.levels);
        engine_->AddSystem(bot_.get());
    }
    windowed_ = WindowedRun::Open(options_, *engine_);
    inWindow_ = windowed_ && windowed_->visible();
    frames_ = options_.frames;
    // An autoplay run for a number of levels ends when they are closed (or
    // when the bot stalls).
    bool untilLevels = bot_ && options_.levels > 0;
    if (frames_ < 0 && !inWindow_ && !untilLevels) frames_ = LaunchOptions::kDefaultHeadlessFrames;
    played_ = 0;
    return -1;
}

bool Launcher::RunFrame(float unscaledDeltaTime) {
    if (frames_ >= 0 && played_ >= frames_) return false;
    if (inWindow_ && windowed_->closeRequested()) return false;
    engine_->Frame(unscaledDeltaTime);
    ++played_;
    if (script_ && script_->failed()) return false;  // the script logged why, with its line
    if (bot_ && (bot_->finished() || bot_->stalled())) return false;  // a stall is logged by the bot
    return true;
}

int Launcher::Finish() {
    WriteSummary(played_);
    if (script_ && script_->failed()) return 5;
    if (bot_ && bot_->stalled()) return 6;
    if (!options_.screenshotFile.empty() && (!windowed_ || windowed_->screenshotMissing())) {
        Log::Error("Screenshot: frame " + std::to_string(options_.screenshotFrame) + " was not written to " +
                   options_.screenshotFile + " (the run had " + std::to_string(played_) + " frames)");
        return 4;
    }
    return 0;
}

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

void Launcher::WriteSummary(long frames) const {
    if (options_.summaryFile.empty()) return;
    nlohmann::json j;
    j["level"] = GameTools::Level();
    j["coin"] = GameTools::Coin();
    j["keyCount"] = GameTools::KeyCount();
    j["nowBall"] = GameTools::NowBall();
    j["frames"] = frames;
    j["levelsClosed"] = OrvoSceneManager::HasInstance() ? OrvoSceneManager::Instance()->ClosedLevelCount() : 0;
    DevelopmentPlay::AddToSummary(j);
    std::ofstream out(options_.summaryFile);
    if (!out) {
        Log::Error("Cannot write the summary to " + options_.summaryFile);
        return;
    }
    out << j.dump(2) << "\n";
}
