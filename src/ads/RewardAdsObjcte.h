#pragma once
// Base of the rewarded-advert adapters: one network unit of a rewarded
// placement. The centre that creates it hands over its callbacks; the
// adapter reports through them only.
#include <cstdint>
#include <string>

#include "platform/Action.h"

class RewardAdsObjcte {
public:
    virtual ~RewardAdsObjcte() = default;

    std::string ID;
    int32_t Order = 0;
    orvo::Action<> PlayOverEvent;      // reward granted
    orvo::Action<bool> FillEvent;      // load result
    orvo::Action<> RestartRequestEvent;  // the advert is over; load again

    virtual void Init(const std::string& id, int32_t order, orvo::Action<> playOverEvent, orvo::Action<bool> fillEvent,
                      orvo::Action<> restartRequesEvent);
    virtual void RequestReward() {}
    virtual void Play() {}
    virtual void IsFill(bool isFill);
};
