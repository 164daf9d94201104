#pragma once
// CSJ banner unit.
// No service of this network is called: every request reports no fill at
// once, so the waterfall moves on to the next unit.
#include "ads/BannerAdsObjcte.h"

class CSJBannerObject : public BannerAdsObjcte {
public:
    void RequestBanner() override;
};
