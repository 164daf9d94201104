#pragma once
// Play settings of one placement.
#include <string>

#include "platform/RecordReader.h"

class RemoteConfigData {
public:
    std::string Category;      // placement name
    float gailv_android = 0;   // share of gated plays that go ahead
    float gailv_ios = 0;

    void ReadRecord(const orvo::RecordReader& r) {
        r.Read("Category", Category);
        r.Read("gailv_android", gailv_android);
        r.Read("gailv_ios", gailv_ios);
    }
};
