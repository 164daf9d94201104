#pragma once
// The real game for the benchmarks, headless: the first scene with an
// in-memory store, quiet logs and the boot splash stopped (left running it
// would open the start screen, which places a level of its own).
#include <cstdlib>
#include <memory>
#include <string>

#include "core/GameTools.h"
#include "core/GlobalCanvas.h"
#include "level/ObjectPool.h"
#include "level/OrvoSceneManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/SettingsStore.h"
#include "platform/Tween.h"
#include "screens/BootScreenUI.h"

namespace orvo::bench {

constexpr float kFrame = 1.0f / 60.0f;

class BenchGame {
public:
    BenchGame() {
        setenv("ALSOFT_DRIVERS", "null", 0);
        LogOptions quiet;
        quiet.level = LogLevel::Off;
        Log::Configure(quiet);
        Resources::SetRoot(std::string(ORVO_SOURCE_DIR) + "/content");
        Screen::SetSize(720, 1280);
        store_ = SettingsStore::OpenInMemory();
        PlayerPrefs::SetStore(store_.get());
        engine_ = std::make_unique<Engine>();
        Resources::Instantiate("Scenes/Main");
        for (UILayer layer : {UILayer::Down, UILayer::Middle, UILayer::MiddleTop, UILayer::Top})
            if (auto* boot = GlobalCanvas::Instance()->FindUI<BootScreenUI>("BootScreenUI", layer))
                Tween::KillAll(boot->emblem()->gameObject(), false);
        engine_->RunFrames(2, kFrame);
    }
    ~BenchGame() {
        engine_.reset();
        PlayerPrefs::SetStore(nullptr);
        ObjectPool::ResetInstanceForTesting();
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    Engine& engine() { return *engine_; }
    OrvoSceneManager* level() { return OrvoSceneManager::Instance(); }

    // Level n placed and in play.
    void Play(int n) {
        GameTools::SetLevel(n);
        level()->LoadLevel();
        level()->ShowLevel();
    }

private:
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace orvo::bench
