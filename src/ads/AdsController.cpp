/*
 * Turns the configured placement list into centres and routes play, load and readiness requests to
 * the first centre whose name matches. Init has to run first: until then the list pointer is null
 * and every lookup fails, so a request does nothing beyond logging. Play draws against the current
 * settings, looks up the placement's kind and hands over to the matching centre, while
 * StraightPlay skips the draw. The kind decides which centre vector is searched.
 */
#include "ads/AdsController.h"


#include "core/OrvoGameManager.h"
#include "platform/Log.h"
#include "platform/Random.h"

using namespace orvo;

void AdsController::Init() {
    // Points into the game manager's own list instead of copying it, so that list must outlive
    // every later lookup.
    CurrendAdsInfo = &OrvoGameManager::Instance()->AdsData.AndroidAppLovinMax;
    for (const AdsInfo& info : *CurrendAdsInfo) {
        switch (info.AdsType) {
            case AdsType::banner: {
                auto center = std::make_unique<BannerAdsCenter>();
                center->Init(info);
                BannerAdsCenter_Ins.push_back(std::move(center));
                break;
            }
            case AdsType::interstitial: {
                auto center = std::make_unique<InterstitialAdsCenter>();
                center->Init(info);
                interstitialAdsCenter_Ins.push_back(std::move(center));
                break;
            }
            case AdsType::rewarded: {
                auto center = std::make_unique<RewardAdsCenter>();
                center->Init(info);
                RewardAdsCenter_Ins.push_back(std::move(center));
                break;
            }
            default:
                Log::Info("未知广告类型");
                break;
        }
    }
}

const AdsInfo* AdsController::FindAdsInfo(const std::string& name) const {
    if (!CurrendAdsInfo) return nullptr;
    for (const AdsInfo& info : *CurrendAdsInfo)
        if (info.Name == name) return &info;
    return nullptr;
}

int AdsController::GateThreshold(float gailv) {
    const float product = gailv * 100.0f;  // single precision: 0.7f × 100 is exactly 70
    // Both bounds are tested before the cast, because converting NaN or an out-of-range float to
    // int is undefined. Truncation means a share of 0.005 gives 0.5, then 0, and never plays.
    if (!(product > 0.0f)) return 0;       // NaN and negatives never play
    if (product >= 100.0f) return 100;     // every draw of 0..99 plays
    return static_cast<int>(product);
}

bool AdsController::PassesGate(const std::string& Name) {
    // One read of the published settings: the remote configuration may swap
    // them from another thread meanwhile.
    auto settings = OrvoGameManager::Instance()->AdvertisementData.CurrendRemoteComfigJson();
    // The member takes a copy, so the loop below reads the settings as they were at this call.
    advertisementData = settings->remoteConfigDatas;
    for (const RemoteConfigData& entry : advertisementData) {
        // The first entry for the name decides; a name without an entry always passes.
        if (entry.Category != Name) continue;
        if (entry.gailv_android == 1.0f) return true;
        const int r = Random::Range(0, 100);
        // With a share of 0.7 the bound is 70, so draws 0 to 69 play and 70 to 99 do not.
        return r < GateThreshold(entry.gailv_android);
    }
    return true;
}

void AdsController::Play(const std::string& Name) {
    Log::Info("PlayAds:{}", Name);
    if (!PassesGate(Name)) return;
    const AdsInfo* info = FindAdsInfo(Name);
    if (!info) return;
    FindPlayAds(info->AdsType, Name);
}

// Rewarded plays from AdsCenter come this way, so no draw can refuse an advert already found
// loaded.
void AdsController::StraightPlay(const std::string& Name) {
    Log::Info("StraightPlayAds:{}", Name);
    const AdsInfo* info = FindAdsInfo(Name);
    if (!info) return;
    FindPlayAds(info->AdsType, Name);
}

void AdsController::FindPlayAds(AdsType adsType, const std::string& Name) {
    switch (adsType) {
        case AdsType::banner:
            for (auto& center : BannerAdsCenter_Ins) {
                if (center->Name == Name) {
                    // A banner has no separate play step here: requesting it is what plays it.
                    center->RequestFunc();
                    return;
                }
            }
            return;
        case AdsType::interstitial:
            for (auto& center : interstitialAdsCenter_Ins) {
                Log::Info(center->Name);
                if (center->Name == Name) {
                    center->Play();
                    return;
                }
            }
            return;
        case AdsType::rewarded:
            for (auto& center : RewardAdsCenter_Ins) {
                if (center->Name == Name) {
                    center->Play();
                    return;
                }
            }
            return;
    }
}

void AdsController::LoadAds(const std::string& name) {
    Log::Info("LoadAds:{}", name);
    if (const AdsInfo* info = FindAdsInfo(name)) FindLoadAds(info->AdsType, name);
}

void AdsController::FindLoadAds(AdsType adsType, const std::string& name) {
    switch (adsType) {
        case AdsType::banner:
            // Nothing is requested here, since a banner's request belongs to its play path.
            Log::Info("Banner不需要加载");
            return;
        case AdsType::interstitial:
            for (auto& center : interstitialAdsCenter_Ins) {
                if (center->Name == name) {
                    center->RequestFunc();
                    return;
                }
            }
            return;
        case AdsType::rewarded:
            for (auto& center : RewardAdsCenter_Ins) {
                if (center->Name == name) {
                    center->RequestFunc();
                    return;
                }
            }
            return;
    }
}

bool AdsController::IsLoaded(const std::string& Name) {
    if (FindAdsInfo(Name)) {
        // Only rewarded centres are asked, so a name found only among the other kinds ends in
        // false.
        for (auto& center : RewardAdsCenter_Ins)
            if (center->Name == Name) return center->IsLoaded();
    }
    Log::Info("没有该广告：{}", Name);
    return false;
}
