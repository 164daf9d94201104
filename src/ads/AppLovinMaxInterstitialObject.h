#pragma once
// An interstitial unit on the AppLovin MAX mediation SDK; the same listening
// pattern as the rewarded unit, without a reward and without touching the
// time scale.
#include <string>

#include "ads/InterstitialAdsObjcte.h"

class AppLovinMaxInterstitialObject : public InterstitialAdsObjcte {
public:
    ~AppLovinMaxInterstitialObject() override;

    void RequestInterstitial() override;
    void Play() override;

    void AddListener();
    void RemoveListener();

    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnInterstitialDismissedEvent(const std::string& adUnitId);
};
