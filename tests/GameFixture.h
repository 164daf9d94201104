#pragma once
// A fresh game for one test: the engine of TestEngine plus every registered
// global reset (singletons, the game's static values, settings, shared
// caches, the audio mode), and the test content searched after the real
// content.
#include "TestEngine.h"
#include "ads/AdsCenter.h"
#include "ads/AdsController.h"
#include "core/GameTools.h"
#include "core/OrvoGameManager.h"
#include "level/ObjectPool.h"
#include "platform/AppSettings.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/FirebaseApp.h"
#include "platform/GlobalState.h"
#include "screens/LoadResource.h"
#include "services/FireBaseAnalyticsProvider.h"
#include "services/RemoteConfigManager.h"

class GameFixture {
public:
    GameFixture() {
        ResetGameStatics();
        orvo::Resources::AddSearchRoot(std::string(ORVO_SOURCE_DIR) + "/tests/content");
        orvo::Device::SetLanguageOverride("English");
        orvo::Application::setDataPath(dataDir.str());
        // The cloud services' check completes on a worker thread at a time of
        // its own, logging as it goes; suites that do not test it keep it
        // from ever answering (set "firebase_status" to test it).
        orvo::AppSettings::Set("firebase_status", "NoAnswer");
    }
    ~GameFixture() {
        // Worker threads of the cloud services use the singletons reset below.
        orvo::FirebaseApp::WaitForWorkers();
        ResetGameStatics();
        orvo::Application::setDataPath(orvo::Application::DefaultDataPath());
        orvo::Device::SetLanguageOverride("");
    }

    // Every global registers its own reset where it is defined (singletons
    // on their first creation), so this list cannot miss one.
    static void ResetGameStatics() { orvo::GlobalState::ResetAll(); }

    TempDir dataDir;  // the player's data folder (before the engine, which may hold files in it)
    TestEngine game;
};
