#pragma once
// The advert controller: one placement centre per configured placement,
// every request routed to its centre by placement name. Interstitial and
// banner plays pass a probability gate from the current play settings.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsInfo.h"
#include "ads/AdsType.h"
#include "ads/BannerAdsCenter.h"
#include "ads/InterstitialAdsCenter.h"
#include "ads/RewardAdsCenter.h"
#include "core/Single.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "services/RemoteConfigData.h"

class AdsController : public Brantel::Single<AdsController> {
public:
    std::vector<std::unique_ptr<RewardAdsCenter>> RewardAdsCenter_Ins;
    std::vector<std::unique_ptr<InterstitialAdsCenter>> interstitialAdsCenter_Ins;
    std::vector<std::unique_ptr<BannerAdsCenter>> BannerAdsCenter_Ins;
    // The play settings that the latest Play read.
    std::vector<RemoteConfigData> advertisementData;
    // The banner placeholder image on the Top layer; the banner adapter
    // hides it once a banner shows.
    orvo::Ref<orvo::GameObject> BannerImage;

    // Builds the centres from the Android placement list of the game
    // manager's AdsData (on every platform). Loads nothing.
    void Init();
    void Play(const std::string& Name);
    void StraightPlay(const std::string& Name);
    void FindPlayAds(AdsType adsType, const std::string& Name);
    void LoadAds(const std::string& name);
    void FindLoadAds(AdsType adsType, const std::string& name);
    // Answers for rewarded placements only.
    bool IsLoaded(const std::string& Name);

    // The gate's bound for a share: a draw r of 0..99 plays when r is below
    // it. The share is multiplied by 100 in single precision and truncated
    // (0.7 gives 70); out-of-range shares are held to 0..100.
    static int GateThreshold(float gailv);

private:
    friend class Brantel::Single<AdsController>;
    AdsController() = default;

    const AdsInfo* FindAdsInfo(const std::string& name) const;
    // Step 3 of Play: false when the draw says no.
    bool PassesGate(const std::string& Name);

    std::vector<AdsInfo>* CurrendAdsInfo = nullptr;
};
