/*
 * Declines an interstitial request by reporting no fill within the call.
 */
#include "ads/CSJFullScreenVideoObject.h"

void CSJFullScreenVideoObject::RequestInterstitial() { IsFill(false); }
