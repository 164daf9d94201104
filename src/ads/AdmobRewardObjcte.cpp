/*
 * Every reward request ends immediately in IsFill(false), with no SDK call.
 */
#include "ads/AdmobRewardObjcte.h"

void AdmobRewardObjcte::RequestReward() { IsFill(false); }
