#pragma once
// The advert mediation SDK (AppLovin MAX) as the game calls it. On this
// machine it is served by MaxSdkSimulator, whose behaviour per advert unit
// comes from a JSON file (setting "ads_config", option --ads-config).
// Main thread only; results arrive later as MaxSdkCallbacks events.
#include <string>

#include "platform/Color.h"

namespace orvo {

class MaxSdk {
public:
    enum class BannerPosition {
        TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight
    };

    // The key is kept by the SDK and never written anywhere.
    static void SetSdkKey(const std::string& sdkKey);
    // Starts the SDK; OnSdkInitializedEvent follows on a later frame.
    static void InitializeSdk();
    static bool IsInitialized();
    static void ShowMediationDebugger();

    static void LoadRewardedAd(const std::string& adUnitIdentifier);
    static bool IsRewardedAdReady(const std::string& adUnitIdentifier);
    static void ShowRewardedAd(const std::string& adUnitIdentifier);

    static void LoadInterstitial(const std::string& adUnitIdentifier);
    static bool IsInterstitialReady(const std::string& adUnitIdentifier);
    static void ShowInterstitial(const std::string& adUnitIdentifier);

    static void CreateBanner(const std::string& adUnitIdentifier, BannerPosition position);
    static void SetBannerExtraParameter(const std::string& adUnitIdentifier, const std::string& key,
                                        const std::string& value);
    static void SetBannerBackgroundColor(const std::string& adUnitIdentifier, const Color& color);
    static void ShowBanner(const std::string& adUnitIdentifier);
    static void HideBanner(const std::string& adUnitIdentifier);
};

}  // namespace orvo
