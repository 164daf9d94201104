/*
 * Declines an interstitial request by reporting no fill within the call.
 */
#include "ads/FacebookInterstitialObject.h"

void FacebookInterstitialObject::RequestInterstitial() { IsFill(false); }
