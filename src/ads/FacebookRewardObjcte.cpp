/*
 * Declines a rewarded request by reporting no fill within the call.
 */
#include "ads/FacebookRewardObjcte.h"

void FacebookRewardObjcte::RequestReward() { IsFill(false); }
