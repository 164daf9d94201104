#pragma once
// The top-level manager: loads the advert records, picks the picture
// language, and starts every other manager in a fixed order.
#include <functional>
#include <string>
#include <vector>

#include "ads/AdsData.h"
#include "ads/AdvertisementData.h"
#include "core/Single.h"
#include "platform/MaxSdkConfiguration.h"

class OrvoGameManager : public Brantel::Single<OrvoGameManager> {
public:
    bool IsChineseLanguage = false;
    std::string LanguageImageID = "_en";
    ::AdsData AdsData;
    ::AdvertisementData AdvertisementData;

    void Init();
    void AdsInit();
    void OpenStore(const std::string& id);
    // The mediation SDK has started: the banner is requested and an
    // interstitial and a rewarded advert are preloaded.
    void OnSdkInitialized(const orvo::MaxSdkConfiguration& configuration);

    // The store's details page for an app id, with the id escaped as a
    // query value.
    static std::string StoreUrl(const std::string& id);
    // The language rule: the three Chinese names give "_cn".
    static bool IsChineseSystemLanguage(const std::string& systemLanguage);
    // The banner placeholder height in canvas units for a screen height.
    static float BannerHeightFor(float screenHeightPixels);

    // The start-up steps in the order Init ran them (for diagnostics and
    // the start-up test).
    const std::vector<std::string>& StartupSteps() const { return startupSteps_; }

private:
    friend class Brantel::Single<OrvoGameManager>;
    OrvoGameManager();
    void Step(const char* name) { startupSteps_.push_back(name); }
    std::vector<std::string> startupSteps_;
    std::function<void(const orvo::MaxSdkConfiguration&)> sdkInitializedCallback_;
};
