/*
 * Keeps one interstitial placement supplied by asking its units in turn until one fills. Init
 * attaches the handlers and then builds the adapters that report to them. A fill moves the unit
 * from the loading slot to the loaded slot, a failure requests the next unit, and the end of an
 * advert clears both slots and searches again from the first unit. Play and RequestFunc start a
 * search only when both slots are empty.
 */
#include "ads/InterstitialAdsCenter.h"

#include "ads/AdmobInterstitialObjcte.h"
#include "ads/AppLovinMaxInterstitialObject.h"
#include "ads/CSJFullScreenVideoObject.h"
#include "ads/FacebookInterstitialObject.h"
#include "platform/Log.h"

using namespace orvo;

void InterstitialAdsCenter::Init(const AdsInfo& adsInfo) {
    // Must come before the adapters are built: their Init takes the events by value, with the
    // handlers attached so far.
    InitEvent();
    InitAdsInfoData(adsInfo);
}

void InterstitialAdsCenter::InitEvent() {
    FillEvent += [this](bool isFill) { FillFunc(isFill); };
    RestartRequestEvent += [this] { RestartRequestFunc(); };
}

void InterstitialAdsCenter::InitAdsInfoData(const AdsInfo& adsInfo) {
    Name = adsInfo.Name;
    for (const AdsIDJson& unit : adsInfo.AdsIDJsons) {
        std::unique_ptr<InterstitialAdsObjcte> adapter;
        if (unit.ad_source == "admob") adapter = std::make_unique<AdmobInterstitialObjcte>();
        else if (unit.ad_source == "csj") adapter = std::make_unique<CSJFullScreenVideoObject>();
        else if (unit.ad_source == "audiencenetwork") adapter = std::make_unique<FacebookInterstitialObject>();
        else if (unit.ad_source == "max") adapter = std::make_unique<AppLovinMaxInterstitialObject>();
        if (!adapter) {
            Log::Info("未知插屏广告平台：{}", unit.ad_source);
            continue;
        }
        adapter->Init(unit.ad_id, unit.ad_order, FillEvent, RestartRequestEvent);
        AllInterstitialAds.push_back(std::move(adapter));
    }
}

bool InterstitialAdsCenter::HasUnits() const {
    if (!AllInterstitialAds.empty()) return true;
    Log::Info("Interstitial placement \"{}\" has no advert units; nothing to load or show", Name);
    return false;
}

void InterstitialAdsCenter::FindCanAds() {
    if (FindIndex < 0 || static_cast<size_t>(FindIndex) >= AllInterstitialAds.size()) {
        HasUnits();
        return;
    }
    // Filled in before the request, since a unit that answers at once re-enters FillFunc before
    // RequestInterstitial returns.
    CurrendLoadInterstitialdObjcte = AllInterstitialAds[static_cast<size_t>(FindIndex)].get();
    CurrendLoadInterstitialdObjcte->RequestInterstitial();
}

void InterstitialAdsCenter::FindOver() {
    LoadCompleteInterstitialObjcte = CurrendLoadInterstitialdObjcte;
    CurrendLoadInterstitialdObjcte = nullptr;
    FindIndex = 0;
}

void InterstitialAdsCenter::Play() {
    if (!HasUnits()) return;
    if (LoadCompleteInterstitialObjcte) {
        Log::Info("广告有");
        LoadCompleteInterstitialObjcte->Play();
    } else if (CurrendLoadInterstitialdObjcte) {
        Log::Info("正在加载插屏广告");
    } else {
        Log::Info("广告没有");
        // This only starts a load; the advert is not shown when it arrives, so a later Play call
        // has to do that.
        FindCanAds();
    }
}

void InterstitialAdsCenter::RequestFunc() {
    if (!HasUnits()) return;
    if (LoadCompleteInterstitialObjcte || CurrendLoadInterstitialdObjcte) return;
    FindCanAds();
}

void InterstitialAdsCenter::FillFunc(bool IsFill) {
    if (IsFill) {
        LoadCompleteInterstitialObjcte = CurrendLoadInterstitialdObjcte;
        CurrendLoadInterstitialdObjcte = nullptr;
        FindIndex = 0;
        return;
    }
    FindIndex += 1;
    // With two units, a failure at 0 gives index 1 and requests the second unit; a failure there
    // gives 2, which ends the search and leaves the centre idle. Units that decline at once nest
    // these calls, one level for each unit.
    if (static_cast<size_t>(FindIndex) < AllInterstitialAds.size()) {
        FindCanAds();
        return;
    }
    FindIndex = 0;
    CurrendLoadInterstitialdObjcte = nullptr;
    LoadCompleteInterstitialObjcte = nullptr;
    Log::Info("当前全部广告均无填充");
}

void InterstitialAdsCenter::RestartRequestFunc() {
    FindIndex = 0;
    CurrendLoadInterstitialdObjcte = nullptr;
    LoadCompleteInterstitialObjcte = nullptr;
    FindCanAds();
}
