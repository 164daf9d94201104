#pragma once
// Wrapper used while reading one row's unit array.
#include <vector>

#include "ads/AdsIDJson.h"

class AdsIDJsons {
public:
    std::vector<AdsIDJson> InfoList;

    void ReadRecord(const orvo::RecordReader& r) { r.Read("InfoList", InfoList); }
};
