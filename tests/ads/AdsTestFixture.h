/*
 * Sets up adverts without the normal start-up: the constructor configures and starts the simulated
 * SDK, then hands the controller a placeholder banner. A test describes its adverts with Placement
 * and passes them to Place, which runs the controller's Init. Only then can the centre accessors
 * be used. Gate and SetUnit change the remote settings and the SDK's behaviour, and GameLog reads
 * back what the game wrote.
 */
#pragma once
// A fresh game with the advert controller built from placements given by
// the test, and the stand-in SDK started with quick, configurable units.
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "ads/AdsController.h"
#include "core/OrvoGameManager.h"
#include "platform/LogCapture.h"
#include "platform/MaxSdk.h"
#include "platform/MaxSdkSimulator.h"

class AdsTestFixture {
public:
    struct Unit { std::string source; std::string id; };

    // The units are configured before the SDK starts, and the log is cleared last so that a test
    // sees none of the set-up's lines.
    AdsTestFixture() {
        sdk = orvo::MaxSdkSimulator::Current();
        orvo::MaxSdkSimulatorConfig config;
        config.init_seconds = 0;
        config.defaults.load_seconds = 0.1f;   // 6 frames
        config.defaults.show_seconds = 1.0f;   // 60 frames
        config.defaults.close_seconds = 0.5f;  // 30 frames
        sdk->Configure(config);
        orvo::MaxSdk::InitializeSdk();
        fx.game.Frames(1);
        placeholder = fx.game.scene().CreateGameObject("BannerImage");
        AdsController::Instance()->BannerImage = placeholder;
        log.Clear();
    }

    // The game's own log lines, without the SDK's.
    std::vector<std::string> GameLog() const {
        std::vector<std::string> lines;
        // rfind from position 0 matches only at the start, so a game line that mentions MaxSdk
        // further on is kept.
        for (auto& t : log.texts())
            if (t.rfind("MaxSdk", 0) != 0) lines.push_back(t);
        return lines;
    }

    static AdsInfo Placement(const std::string& name, AdsType kind, std::vector<Unit> units) {
        AdsInfo info;
        info.Name = name;
        info.AdsType = kind;
        // A unit's place in the list becomes its number: two units get 0 and 1.
        for (size_t i = 0; i < units.size(); ++i)
            info.AdsIDJsons.push_back(AdsIDJson{units[i].source, units[i].id, static_cast<int32_t>(i)});
        return info;
    }

    void Place(std::vector<AdsInfo> placements) {
        OrvoGameManager::Instance()->AdsData.AndroidAppLovinMax = std::move(placements);
        AdsController::Instance()->Init();
    }

    void Gate(std::vector<RemoteConfigData> entries) {
        auto settings = std::make_shared<RemoteConfigJson>();
        settings->remoteConfigDatas = std::move(entries);
        OrvoGameManager::Instance()->AdvertisementData.SetCurrendRemoteComfigJson(settings);
    }

    // Changes one unit's behaviour in the SDK, starting from the defaults.
    template <class Change>
    void SetUnit(const std::string& id, Change change) {
        orvo::MaxSdkSimulatorConfig config = sdk->config();
        // A second call for the same id starts from the defaults again, not from the first call's
        // changes; its entry goes in front of the older one.
        orvo::MaxSdkUnitConfig unit = config.defaults;
        unit.id = id;
        change(unit);
        config.units.insert(config.units.begin(), unit);
        sdk->Configure(config);
    }

    AdsController* ads() { return AdsController::Instance(); }
    // at(0) throws when Place has made no such centre.
    RewardAdsCenter& reward() { return *ads()->RewardAdsCenter_Ins.at(0); }
    InterstitialAdsCenter& interstitial() { return *ads()->interstitialAdsCenter_Ins.at(0); }
    BannerAdsCenter& banner() { return *ads()->BannerAdsCenter_Ins.at(0); }

    GameFixture fx;
    orvo::MaxSdkSimulator* sdk = nullptr;
    orvo::GameObject* placeholder = nullptr;
    orvo::LogCapture log;
};
