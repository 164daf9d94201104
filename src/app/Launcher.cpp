#include "app/Launcher.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/GameTools.h"
#include "platform/AppSettings.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/SettingsStore.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
constexpr const char* kFirstScene = "Scenes/Main";
constexpr const char* kStoreFile = "prefs.sqlite3";
}  // namespace

Launcher::Launcher(LaunchOptions options) : options_(std::move(options)) {}

Launcher::~Launcher() {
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
    GameObject* scene = Resources::Instantiate(kFirstScene);
    if (!scene) {
        Log::Error(std::string("No first scene at ") + Resources::Root() + "/" + kFirstScene + ".json");
        return false;
    }
    return true;
}

int Launcher::Run() {
    try {
        if (!SetUp()) return 2;
    } catch (const std::exception& e) {
        Log::Error(std::string("Start-up failed: ") + e.what());
        return 2;
    }
    long frames = options_.frames;
    if (frames < 0) frames = LaunchOptions::kDefaultHeadlessFrames;
    long played = 0;
    for (; played < frames; ++played) engine_->Frame(kHeadlessFrameTime);
    WriteSummary(played);
    return 0;
}

void Launcher::WriteSummary(long frames) const {
    if (options_.summaryFile.empty()) return;
    nlohmann::json j;
    j["level"] = GameTools::Level();
    j["coin"] = GameTools::Coin();
    j["keyCount"] = GameTools::KeyCount();
    j["nowBall"] = GameTools::NowBall();
    j["frames"] = frames;
    std::ofstream out(options_.summaryFile);
    if (!out) {
        Log::Error("Cannot write the summary to " + options_.summaryFile);
        return;
    }
    out << j.dump(2) << "\n";
}
