#pragma once
// AdMob rewarded unit.
// No service of this network is called: every request reports no fill at
// once, so the waterfall moves on to the next unit.
#include "ads/RewardAdsObjcte.h"

class AdmobRewardObjcte : public RewardAdsObjcte {
public:
    void RequestReward() override;
};
