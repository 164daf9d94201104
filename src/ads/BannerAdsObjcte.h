#pragma once
// Base of the banner adapters: one network unit of a banner placement,
// reporting to the centre that created it.
#include <cstdint>
#include <string>

#include "platform/Action.h"

class BannerAdsObjcte {
public:
    virtual ~BannerAdsObjcte() = default;

    std::string Name;
    std::string ID;
    int32_t Order = 0;
    orvo::Action<bool> FillEvent;
    orvo::Action<> RestartRequestEvent;

    virtual void Init(const std::string& name, const std::string& id, int32_t order, orvo::Action<bool> fillEvent,
                      orvo::Action<> restartRequesEvent);
    virtual void RequestBanner() {}
    virtual void Play() {}
    virtual void CloseBanner() {}
    virtual void IsFill(bool isFill);
};
