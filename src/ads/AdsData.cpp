/*
 * Refills each placement list from its own table; validation takes iOS first, so a fault there
 * leaves the Android list untouched.
 */
#include "ads/AdsData.h"

#include "ads/AdsDataRebuild.h"

void AdsData::GetIOSAppLovinMaxInfo() {
    AdsDataRebuild::RebuildList("AdvertisementData_AppLovinMax_IOS", IosAppLovinMax);
}

void AdsData::GetAndroidAppLovinMaxInfo() {
    AdsDataRebuild::RebuildList("AdvertisementData_AppLovinMax_Android", AndroidAppLovinMax);
}

void AdsData::OnValidate() {
    GetIOSAppLovinMaxInfo();
    GetAndroidAppLovinMaxInfo();
}
