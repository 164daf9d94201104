#pragma once
// The placement lists of both editions. The authoring tool rebuilds them
// from the tab-separated tables (AdsDataRebuild); the running game reads the
// stored lists and never parses the tables.
#include <vector>

#include "ads/AdsInfo.h"

class AdsData {
public:
    std::vector<AdsInfo> IosAppLovinMax;
    std::vector<AdsInfo> AndroidAppLovinMax;

    // Rebuild one list from its table. A faulty row stops the rebuild with a
    // ContentError; the list then holds the rows before it.
    void GetIOSAppLovinMaxInfo();
    void GetAndroidAppLovinMaxInfo();
    // The authoring tool's validation: iOS first, then Android.
    void OnValidate();

    void ReadRecord(const orvo::RecordReader& r) {
        r.Read("IosAppLovinMax", IosAppLovinMax);
        r.Read("AndroidAppLovinMax", AndroidAppLovinMax);
    }
};
