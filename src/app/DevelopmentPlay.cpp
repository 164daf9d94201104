#include "app/DevelopmentPlay.h"

#include <string>

#include <nlohmann/json.hpp>

#include "core/GameTools.h"
#include "level/OrvoSceneManager.h"
#include "platform/Log.h"

using namespace orvo;

bool DevelopmentPlay::Start(int level) {
    GameTools::SetLevel(level);
    OrvoSceneManager* scene = OrvoSceneManager::Instance();
    scene->LoadLevel();
    if (!scene->PlacedLayout() || !scene->_playerScript) {
        Log::Error("--play-level " + std::to_string(level) + ": the level could not be placed");
        return false;
    }
    Log::Info("--play-level " + std::to_string(level) + ": " + scene->LayoutName());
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
