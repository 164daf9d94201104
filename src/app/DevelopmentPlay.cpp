#include "app/DevelopmentPlay.h"

#include <string>

#include <nlohmann/json.hpp>

#include "core/GameTools.h"
#include "core/GlobalCanvas.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "screens/BootScreenUI.h"
#include "level/OrvoSceneManager.h"
#include "platform/Log.h"

using namespace orvo;

namespace {
// The splash would open the start screen after its pulses and place the
// level a second time; a development run goes straight to play instead.
void StopBootSplash() {
    auto* ui = GlobalCanvas::Instance();
    auto it = ui->UIObjects.find("BootScreenUI");
    if (it == ui->UIObjects.end() || !it->second) return;
    auto* boot = dynamic_cast<BootScreenUI*>(it->second.get());
    if (!boot) return;
    if (Transform* emblem = boot->emblem()) Tween::KillAll(emblem->gameObject());
    boot->gameObject()->SetActive(false);
    boot->SetTriggerVisible(false);
}
}  // namespace

bool DevelopmentPlay::Start(int level) {
    StopBootSplash();
    // What the start screen would have opened with the level: the top bar,
    // whose count-up the bonus level's result screen waits for.
    GlobalCanvas::Instance()->OpenUI("TopCoinUI", UILayer::Top);
    OrvoSceneManager* scene = OrvoSceneManager::Instance();
    // The player's stored level is not touched unless this level is played
    // through (the level flow then stores the one after it).
    scene->PlayLevelInstead(level);
    // The top bar opened above showed the stored level.
    GameTools::UpdateLevelAction.Invoke();
    scene->LoadLevel();
    if (!scene->PlacedLayout() || !scene->_playerScript) {
        Log::Error("--play-level {}: the level could not be placed", level);
        return false;
    }
    Log::Info("--play-level {}: {}", level, scene->LayoutName());
    scene->ShowLevel();
    return true;
}

void DevelopmentPlay::AddToSummary(nlohmann::json& j) {
    if (!OrvoSceneManager::HasInstance()) {
        j["layout"] = nullptr;
        j["outcome"] = nullptr;
        j["acquisitionCoin"] = 0;
        j["acquisitionKey"] = 0;
        j["isPlay"] = false;
        return;
    }
    OrvoSceneManager* scene = OrvoSceneManager::Instance();
    if (scene->LayoutName().empty()) j["layout"] = nullptr;
    else j["layout"] = scene->LayoutName();
    if (auto outcome = scene->LastOutcome()) j["outcome"] = *outcome ? "won" : "lost";
    else j["outcome"] = nullptr;
    j["acquisitionCoin"] = scene->AcquisitionCoin;
    j["acquisitionKey"] = scene->AcquisitionKey;
    j["isPlay"] = scene->IsPlay();
}
