#pragma once
// The placement lists of both editions (rebuilt from the tab-separated
// tables by the authoring tool; the game reads the stored lists).
#include <vector>

#include "ads/AdsInfo.h"

class AdsData {
public:
    std::vector<AdsInfo> IosAppLovinMax;
    std::vector<AdsInfo> AndroidAppLovinMax;

    void ReadRecord(const orvo::RecordReader& r) {
        r.Read("IosAppLovinMax", IosAppLovinMax);
        r.Read("AndroidAppLovinMax", AndroidAppLovinMax);
    }
};
