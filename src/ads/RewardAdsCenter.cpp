/*
 * Supplies one rewarded placement with adverts and passes earned rewards on to AdsCenter. Adapters
 * built from the configuration report through three events: a fill result drives the search in
 * FillFunc, the end of an advert restarts it, and a completed view reaches PlayOverFunc. The
 * loading and loaded pointers refer to adapters owned by AllRewardAds, and Play, RequestFunc and
 * IsLoaded decide by them.
 */
#include "ads/RewardAdsCenter.h"

#include "ads/AdmobRewardObjcte.h"
#include "ads/AdsCenter.h"
#include "ads/AppLovinMaxRewardObjcte.h"
#include "ads/CSJRewardObjcte.h"
#include "ads/FacebookRewardObjcte.h"
#include "platform/Log.h"

using namespace orvo;

void RewardAdsCenter::Init(const AdsInfo& adsInfo) {
    // Attaching comes first, because each adapter receives the three events by value when
    // InitAdsInfoData builds it.
    InitEvent();
    InitAdsInfoData(adsInfo);
}

void RewardAdsCenter::InitEvent() {
    FillEvent += [this](bool isFill) { FillFunc(isFill); };
    RestartRequestEvent += [this] { RestartRequestFunc(); };
    PlayOverEvent += [this] { PlayOverFunc(); };
}

void RewardAdsCenter::InitAdsInfoData(const AdsInfo& adsInfo) {
    Name = adsInfo.Name;
    for (const AdsIDJson& unit : adsInfo.AdsIDJsons) {
        std::unique_ptr<RewardAdsObjcte> adapter;
        if (unit.ad_source == "admob") adapter = std::make_unique<AdmobRewardObjcte>();
        else if (unit.ad_source == "csj") adapter = std::make_unique<CSJRewardObjcte>();
        else if (unit.ad_source == "audiencenetwork") adapter = std::make_unique<FacebookRewardObjcte>();
        else if (unit.ad_source == "max") adapter = std::make_unique<AppLovinMaxRewardObjcte>();
        // A skipped unit takes no place in the list, so FindIndex counts the adapters built, not
        // the configured entries.
        if (!adapter) {
            Log::Info("未知激励广告平台：{}", unit.ad_source);
            continue;
        }
        adapter->Init(unit.ad_id, unit.ad_order, PlayOverEvent, FillEvent, RestartRequestEvent);
        AllRewardAds.push_back(std::move(adapter));
    }
}

bool RewardAdsCenter::HasUnits() const {
    if (!AllRewardAds.empty()) return true;
    Log::Info("Rewarded placement \"{}\" has no advert units; nothing to load or show", Name);
    return false;
}

void RewardAdsCenter::FindCanAds() {
    if (FindIndex < 0 || static_cast<size_t>(FindIndex) >= AllRewardAds.size()) {
        HasUnits();
        return;
    }
    // The slot has to name this unit before RequestReward runs, as a unit without a service
    // reports its failure from inside that call.
    CurrendLoadRewardObjcte = AllRewardAds[static_cast<size_t>(FindIndex)].get();
    CurrendLoadRewardObjcte->RequestReward();
}

void RewardAdsCenter::FindOver() {
    LoadCompleteRewardObjcte = CurrendLoadRewardObjcte;
    CurrendLoadRewardObjcte = nullptr;
    FindIndex = 0;
}

void RewardAdsCenter::Play() {
    if (!HasUnits()) return;
    if (LoadCompleteRewardObjcte) {
        // The loaded slot is kept while the advert shows; the restart event clears it after a
        // closing or a failed display.
        LoadCompleteRewardObjcte->Play();
    } else if (CurrendLoadRewardObjcte) {
        Log::Info("正在加载激励广告");
    } else {
        FindCanAds();
    }
}

void RewardAdsCenter::RequestFunc() {
    if (!HasUnits()) return;
    if (LoadCompleteRewardObjcte) {
        Log::Info("有加载好的激励广告");
    } else if (CurrendLoadRewardObjcte) {
        Log::Info("正在加载激励广告");
    } else {
        Log::Info("加载激励{}", Name);
        FindCanAds();
    }
}

void RewardAdsCenter::FillFunc(bool IsFill) {
    if (IsFill) {
        LoadCompleteRewardObjcte = CurrendLoadRewardObjcte;
        CurrendLoadRewardObjcte = nullptr;
        FindIndex = 0;
        return;
    }
    FindIndex += 1;
    // With one unit, a failure at 0 gives index 1, so the search ends and the next request starts
    // from 0 again.
    if (static_cast<size_t>(FindIndex) < AllRewardAds.size()) {
        FindCanAds();
        return;
    }
    FindIndex = 0;
    CurrendLoadRewardObjcte = nullptr;
    LoadCompleteRewardObjcte = nullptr;
    Log::Info("当前激励全部广告均无填充");
}

void RewardAdsCenter::RestartRequestFunc() {
    FindIndex = 0;
    CurrendLoadRewardObjcte = nullptr;
    LoadCompleteRewardObjcte = nullptr;
    FindCanAds();
}

bool RewardAdsCenter::IsLoaded() const { return LoadCompleteRewardObjcte != nullptr; }

void RewardAdsCenter::PlayOverFunc() {
    Log::Info("领取广告奖励：{}", Name);
    // The reward goes through the shared AdsCenter and carries no placement name; the name appears
    // only in the log.
    AdsCenter::Instance()->RewardCallBack();
}
