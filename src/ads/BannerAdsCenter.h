#pragma once
// The centre of one banner placement: the waterfall of the other centres,
// requested (never played) by the controller. After its first fill it
// ignores every further report; a "max" unit shows its banner at once and
// never reports, so a centre that reaches it stays loading with the banner
// on screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsInfo.h"
#include "ads/BannerAdsObjcte.h"
#include "platform/Action.h"

class BannerAdsCenter {
public:
    std::string Name;
    std::vector<std::unique_ptr<BannerAdsObjcte>> AllBannerAds;
    BannerAdsObjcte* CurrendLoadBannerObjcte = nullptr;
    BannerAdsObjcte* LoadCompleteBannerObjcte = nullptr;
    orvo::Action<bool> FillEvent;
    orvo::Action<> RestartRequestEvent;
    bool IsLoaded = false;
    int32_t FindIndex = 0;

    void Init(const AdsInfo& adsInfo);
    void InitEvent();
    void InitAdsInfoData(const AdsInfo& adsInfo);

    void FindCanAds();
    void FindOver();
    void Play();
    void RequestFunc();
    void FillFunc(bool IsFill);
    void RestartRequestFunc();

private:
    bool HasUnits() const;
};
