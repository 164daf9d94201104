/*
 * Connects a banner unit to its centre: Init wraps the centre's actions in the unit's own events,
 * and IsFill sends load results through them.
 */
#include "ads/BannerAdsObjcte.h"

void BannerAdsObjcte::Init(const std::string& name, const std::string& id, int32_t order,
                           orvo::Action<bool> fillEvent, orvo::Action<> restartRequesEvent) {
    Name = name;
    ID = id;
    Order = order;
    FillEvent += [fillEvent](bool isFill) { fillEvent(isFill); };
    RestartRequestEvent += [restartRequesEvent] { restartRequesEvent(); };
}

void BannerAdsObjcte::IsFill(bool isFill) {
    if (!FillEvent.empty()) FillEvent(isFill);
}
