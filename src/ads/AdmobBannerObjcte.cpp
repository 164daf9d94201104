/*
 * Every banner request ends immediately in IsFill(false), with no SDK call.
 */
#include "ads/AdmobBannerObjcte.h"

void AdmobBannerObjcte::RequestBanner() { IsFill(false); }
