/*
 * Declines a banner request by reporting no fill within the call.
 */
#include "ads/FacebookBannerObjcte.h"

void FacebookBannerObjcte::RequestBanner() { IsFill(false); }
