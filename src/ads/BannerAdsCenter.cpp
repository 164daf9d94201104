/*
 * Picks a banner for one placement by trying its units in list order until one reports a fill.
 * Init wires the two events to this object and builds an adapter for each known network.
 * FindCanAds requests the unit at FindIndex, and the adapter's answer comes back through FillEvent
 * to FillFunc, which keeps the unit or steps to the next one. The loading and loaded pointers only
 * borrow from AllBannerAds, which owns the adapters.
 */
#include "ads/BannerAdsCenter.h"

#include "ads/AdmobBannerObjcte.h"
#include "ads/AppLovinMaxBannerObjcte.h"
#include "ads/CSJBannerObject.h"
#include "ads/FacebookBannerObjcte.h"
#include "platform/Log.h"

using namespace orvo;

void BannerAdsCenter::Init(const AdsInfo& adsInfo) {
    // The handlers must be attached first, because InitAdsInfoData passes the events by value to
    // each adapter.
    InitEvent();
    InitAdsInfoData(adsInfo);
}

void BannerAdsCenter::InitEvent() {
    FillEvent += [this](bool isFill) { FillFunc(isFill); };
    RestartRequestEvent += [this] { RestartRequestFunc(); };
}

void BannerAdsCenter::InitAdsInfoData(const AdsInfo& adsInfo) {
    Name = adsInfo.Name;
    for (const AdsIDJson& unit : adsInfo.AdsIDJsons) {
        std::unique_ptr<BannerAdsObjcte> adapter;
        if (unit.ad_source == "admob") adapter = std::make_unique<AdmobBannerObjcte>();
        else if (unit.ad_source == "csj") adapter = std::make_unique<CSJBannerObject>();
        else if (unit.ad_source == "audiencenetwork") adapter = std::make_unique<FacebookBannerObjcte>();
        else if (unit.ad_source == "max") adapter = std::make_unique<AppLovinMaxBannerObjcte>();
        if (!adapter) continue;  // unknown networks are skipped without a word here
        adapter->Init(Name, unit.ad_id, unit.ad_order, FillEvent, RestartRequestEvent);
        AllBannerAds.push_back(std::move(adapter));
    }
}

bool BannerAdsCenter::HasUnits() const {
    if (!AllBannerAds.empty()) return true;
    Log::Info("Banner placement \"{}\" has no advert units; nothing to load or show", Name);
    return false;
}

void BannerAdsCenter::FindCanAds() {
    if (FindIndex < 0 || static_cast<size_t>(FindIndex) >= AllBannerAds.size()) {
        // Called only for its log line when the list is empty; the result is not needed.
        HasUnits();
        return;
    }
    // The loading slot is set before the request because an adapter may report inside
    // RequestBanner, and FillFunc then reads this slot.
    CurrendLoadBannerObjcte = AllBannerAds[static_cast<size_t>(FindIndex)].get();
    CurrendLoadBannerObjcte->RequestBanner();
}

void BannerAdsCenter::FindOver() {
    LoadCompleteBannerObjcte = CurrendLoadBannerObjcte;
    CurrendLoadBannerObjcte = nullptr;
    FindIndex = 0;
}

void BannerAdsCenter::Play() {
    if (!HasUnits()) return;
    if (LoadCompleteBannerObjcte) {
        LoadCompleteBannerObjcte->Play();
    } else if (CurrendLoadBannerObjcte) {
        Log::Info("正在加载Banner广告");
    } else {
        FindCanAds();
    }
}

void BannerAdsCenter::RequestFunc() {
    if (!HasUnits()) return;
    if (LoadCompleteBannerObjcte || CurrendLoadBannerObjcte) return;
    FindCanAds();
}

void BannerAdsCenter::FillFunc(bool IsFill) {
    Log::Info("是否找到Banner{}", IsFill ? "True" : "False");
    if (IsLoaded) return;
    if (IsFill) {
        IsLoaded = true;
        LoadCompleteBannerObjcte = CurrendLoadBannerObjcte;
        CurrendLoadBannerObjcte = nullptr;
        FindIndex = 0;
        return;
    }
    FindIndex += 1;
    // With three units, failures at 0 and 1 request units 1 and 2; a failure at 2 makes the index
    // 3 and ends the search.
    if (static_cast<size_t>(FindIndex) < AllBannerAds.size()) {
        FindCanAds();
        return;
    }
    FindIndex = 0;
    CurrendLoadBannerObjcte = nullptr;
    LoadCompleteBannerObjcte = nullptr;
    Log::Info("当前全部广告均无填充");
}

void BannerAdsCenter::RestartRequestFunc() {
    FindIndex = 0;
    CurrendLoadBannerObjcte = nullptr;
    LoadCompleteBannerObjcte = nullptr;
    FindCanAds();
}
