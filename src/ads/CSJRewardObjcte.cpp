/*
 * Declines a rewarded request by reporting no fill within the call.
 */
#include "ads/CSJRewardObjcte.h"

void CSJRewardObjcte::RequestReward() { IsFill(false); }
