/*
 * Holds one placement and fills it from a record, accepting only known kind numbers.
 */
#pragma once
// One advert placement and its units in waterfall order.
#include <string>
#include <vector>

#include "ads/AdsIDJson.h"
#include "ads/AdsType.h"

class AdsInfo {
public:
    std::string Name;
    ::AdsType AdsType = ::AdsType::banner;
    std::string Dscribe;
    std::vector<AdsIDJson> AdsIDJsons;

    void ReadRecord(const orvo::RecordReader& r) {
        r.Read("Name", Name);
        // Without the key the kind keeps its current value, banner by default. The range check
        // comes before the cast, so 3 is reported, not converted.
        if (r.Has("AdsType")) {
            int v = 0;
            r.Read("AdsType", v);
            if (v < 0 || v > 2) r.Child("AdsType").Fail("expected 0 (banner), 1 (interstitial) or 2 (rewarded)");
            AdsType = static_cast<::AdsType>(v);
        }
        r.Read("Dscribe", Dscribe);
        r.Read("AdsIDJsons", AdsIDJsons);
    }
};
