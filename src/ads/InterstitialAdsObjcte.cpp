#include "ads/InterstitialAdsObjcte.h"

void InterstitialAdsObjcte::Init(const std::string& id, int32_t order, orvo::Action<bool> fillEvent,
                                 orvo::Action<> restartRequesEvent) {
    ID = id;
    Order = order;
    FillEvent += [fillEvent](bool isFill) { fillEvent(isFill); };
    RestartRequestEvent += [restartRequesEvent] { restartRequesEvent(); };
}

void InterstitialAdsObjcte::IsFill(bool isFill) {
    if (!FillEvent.empty()) FillEvent(isFill);
}
