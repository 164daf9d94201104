/*
 * Every interstitial request ends immediately in IsFill(false), with no SDK call.
 */
#include "ads/AdmobInterstitialObjcte.h"

void AdmobInterstitialObjcte::RequestInterstitial() { IsFill(false); }
