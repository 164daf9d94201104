#pragma once
// One network unit of a placement.
#include <cstdint>
#include <string>

#include "platform/RecordReader.h"

class AdsIDJson {
public:
    std::string ad_source;  // "admob", "csj", "audiencenetwork" or "max"
    std::string ad_id;
    int32_t ad_order = 0;   // smallest first in the waterfall

    void ReadRecord(const orvo::RecordReader& r) {
        r.Read("ad_source", ad_source);
        r.Read("ad_id", ad_id);
        r.Read("ad_order", ad_order);
    }
};
