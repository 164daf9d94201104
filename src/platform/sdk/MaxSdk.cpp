/*
 * Forwards each static advert call to the running engine's simulator, which holds all the state.
 * The simulator is looked up anew on each call, so nothing here outlives the engine. Rewarded and
 * interstitial calls meet in the same simulator methods and differ only in the kind passed along,
 * while banners have methods of their own.
 */
#include "platform/MaxSdk.h"

#include <cassert>

#include "platform/MaxSdkSimulator.h"

namespace orvo {

namespace {
// Precondition for the whole class: an Engine exists. The simulator itself need not, as Current()
// makes it on first use.
MaxSdkSimulator& Sdk() {
    MaxSdkSimulator* sdk = MaxSdkSimulator::Current();
    assert(sdk && "the mediation SDK needs a running engine");
    return *sdk;
}
}  // namespace

// Only stores the key; InitializeSdk checks it, so set it first.
void MaxSdk::SetSdkKey(const std::string& sdkKey) { Sdk().SetSdkKey(sdkKey); }
void MaxSdk::InitializeSdk() { Sdk().InitializeSdk(); }
bool MaxSdk::IsInitialized() { return Sdk().IsInitialized(); }
void MaxSdk::ShowMediationDebugger() { Sdk().ShowMediationDebugger(); }

void MaxSdk::LoadRewardedAd(const std::string& id) { Sdk().LoadAd(MaxSdkAdKind::Rewarded, id); }
bool MaxSdk::IsRewardedAdReady(const std::string& id) { return Sdk().IsReady(MaxSdkAdKind::Rewarded, id); }
void MaxSdk::ShowRewardedAd(const std::string& id) { Sdk().ShowAd(MaxSdkAdKind::Rewarded, id); }

void MaxSdk::LoadInterstitial(const std::string& id) { Sdk().LoadAd(MaxSdkAdKind::Interstitial, id); }
bool MaxSdk::IsInterstitialReady(const std::string& id) { return Sdk().IsReady(MaxSdkAdKind::Interstitial, id); }
void MaxSdk::ShowInterstitial(const std::string& id) { Sdk().ShowAd(MaxSdkAdKind::Interstitial, id); }

void MaxSdk::CreateBanner(const std::string& id, BannerPosition position) { Sdk().CreateBanner(id, position); }
void MaxSdk::SetBannerExtraParameter(const std::string& id, const std::string& key, const std::string& value) {
    Sdk().SetBannerExtraParameter(id, key, value);
}
void MaxSdk::SetBannerBackgroundColor(const std::string& id, const Color& color) {
    Sdk().SetBannerBackgroundColor(id, color);
}
void MaxSdk::ShowBanner(const std::string& id) { Sdk().ShowBanner(id); }
void MaxSdk::HideBanner(const std::string& id) { Sdk().HideBanner(id); }

}  // namespace orvo
