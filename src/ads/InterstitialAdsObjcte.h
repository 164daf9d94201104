#pragma once
// Base of the interstitial adapters: one network unit of an interstitial
// placement, reporting to the centre that created it.
#include <cstdint>
#include <string>

#include "platform/Action.h"

class InterstitialAdsObjcte {
public:
    virtual ~InterstitialAdsObjcte() = default;

    std::string ID;
    int32_t Order = 0;
    orvo::Action<bool> FillEvent;
    orvo::Action<> RestartRequestEvent;

    virtual void Init(const std::string& id, int32_t order, orvo::Action<bool> fillEvent,
                      orvo::Action<> restartRequesEvent);
    virtual void RequestInterstitial() {}
    virtual void Play() {}
    virtual void IsFill(bool isFill);
};
