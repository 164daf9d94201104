#pragma once
// A fresh game whose cloud services answer: the dependency check says
// available, the remote configuration is fetched from a loopback server, the
// data folder outlives Restart() so that a second run sees what the first
// kept.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "LoopbackConfigServer.h"
#include "ads/AdsController.h"
#include "core/OrvoGameManager.h"
#include "platform/AppSettings.h"
#include "platform/Application.h"
#include "platform/FirebaseApp.h"
#include "platform/LogCapture.h"
#include "services/FireBaseAnalyticsProvider.h"
#include "services/RemoteConfigJson.h"

class CloudFixture {
public:
    explicit CloudFixture(bool withEndpoint = true) : withEndpoint_(withEndpoint) {
        fx.emplace();
        Configure();
    }

    // A new run on the same data folder.
    void Restart() {
        fx.reset();
        fx.emplace();
        Configure();
    }

    TestEngine& game() { return fx->game; }

    // Runs the worker threads and the main-thread continuations until
    // nothing is left to do.
    void Settle() {
        for (int frame = 0; frame < 100; ++frame) {
            orvo::FirebaseApp::WaitForWorkers();
            if (game().engine().dispatcher().empty()) return;
            game().Frames(1);
        }
        ADD_FAILURE() << "the cloud services never settled";
    }

    // The start-up of the services as the game manager makes it.
    void Start() {
        OrvoGameManager::Instance();
        FireBaseAnalyticsProvider::FirebaseInit();
        Settle();
    }

    // The game's own lines, without those of the stand-ins.
    std::vector<std::string> GameLog() const {
        std::vector<std::string> lines;
        for (auto& t : log.texts())
            if (t.find("(simulated)") == std::string::npos) lines.push_back(t);
        return lines;
    }

    static std::shared_ptr<const RemoteConfigJson> Settings() {
        return OrvoGameManager::Instance()->AdvertisementData.CurrendRemoteComfigJson();
    }
    static void SetSettings(std::vector<RemoteConfigData> entries) {
        auto settings = std::make_shared<RemoteConfigJson>();
        settings->remoteConfigDatas = std::move(entries);
        OrvoGameManager::Instance()->AdvertisementData.SetCurrendRemoteComfigJson(std::move(settings));
    }

    // Plays of the interstitial placement, out of n, that pass the gate
    // (each logs the visited centre's name).
    int GatedInterstitialPlays(int n) {
        if (AdsController::Instance()->interstitialAdsCenter_Ins.empty()) AdsController::Instance()->Init();
        orvo::LogCapture plays;
        for (int i = 0; i < n; ++i) AdsController::Instance()->Play("interstitial");
        int passed = 0;
        for (auto& t : plays.texts()) passed += (t == "interstitial") ? 1 : 0;
        return passed;
    }

    LoopbackConfigServer server;  // outlives the game, whose workers may be fetching
    TempDir data;
    std::optional<GameFixture> fx;
    orvo::LogCapture log;

private:
    void Configure() {
        orvo::Application::setDataPath(data.str());
        orvo::AppSettings::Set("firebase_status", "Available");
        if (withEndpoint_) orvo::AppSettings::Set("remote_config_url", server.url());
    }

    bool withEndpoint_;
};
