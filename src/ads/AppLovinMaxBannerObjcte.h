#pragma once
// A banner unit on the AppLovin MAX mediation SDK: the request shows the
// banner at once at the bottom of the screen and hides the placeholder. It
// listens to no event and never reports a fill, so its centre stays loading
// with the banner on screen.
#include "ads/BannerAdsObjcte.h"

class AppLovinMaxBannerObjcte : public BannerAdsObjcte {
public:
    void RequestBanner() override;
};
