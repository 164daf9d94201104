/*
 * Declines a banner request by reporting no fill within the call.
 */
#include "ads/CSJBannerObject.h"

void CSJBannerObject::RequestBanner() { IsFill(false); }
