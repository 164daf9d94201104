#include "ads/RewardAdsObjcte.h"

void RewardAdsObjcte::Init(const std::string& id, int32_t order, orvo::Action<> playOverEvent,
                           orvo::Action<bool> fillEvent, orvo::Action<> restartRequesEvent) {
    ID = id;
    Order = order;
    // Each centre callback is kept as it is now, so the adapter reaches the
    // handlers of its own centre and of nothing else.
    PlayOverEvent += [playOverEvent] { playOverEvent(); };
    FillEvent += [fillEvent](bool isFill) { fillEvent(isFill); };
    RestartRequestEvent += [restartRequesEvent] { restartRequesEvent(); };
}

void RewardAdsObjcte::IsFill(bool isFill) {
    if (!FillEvent.empty()) FillEvent(isFill);
}
