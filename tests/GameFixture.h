#pragma once
// A fresh game for one test: the engine of TestEngine plus the game's
// singletons and notifications reset, and the test content searched after
// the real content.
#include "TestEngine.h"
#include "ads/AdsCenter.h"
#include "ads/AdsController.h"
#include "core/GameTools.h"
#include "core/OrvoGameManager.h"
#include "level/ObjectPool.h"
#include "platform/AppSettings.h"
#include "platform/Device.h"

class GameFixture {
public:
    GameFixture() {
        ResetGameStatics();
        orvo::Resources::AddSearchRoot(std::string(ORVO_SOURCE_DIR) + "/tests/content");
        orvo::Device::SetLanguageOverride("English");
    }
    ~GameFixture() {
        ResetGameStatics();
        orvo::Device::SetLanguageOverride("");
    }

    static void ResetGameStatics() {
        OrvoGameManager::ResetInstanceForTesting();
        AdsController::ResetInstanceForTesting();
        AdsCenter::ResetInstanceForTesting();
        ObjectPool::ResetInstanceForTesting();
        GameTools::UpdateLevelAction.Clear();
        GameTools::updateNowBallAction.Clear();
        GameTools::updateCoinAction.Clear();
        GameTools::updateKeyCountAction.Clear();
        GameTools::ResetTuning();
        orvo::AppSettings::ClearForTesting();
    }

    TestEngine game;
};
