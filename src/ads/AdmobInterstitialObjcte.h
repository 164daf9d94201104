#pragma once
// AdMob interstitial unit.
// No service of this network is called: every request reports no fill at
// once, so the waterfall moves on to the next unit.
#include "ads/InterstitialAdsObjcte.h"

class AdmobInterstitialObjcte : public InterstitialAdsObjcte {
public:
    void RequestInterstitial() override;
};
